// Letters and digits by themselves, plus a few named keys.
#include "desktop/KeyNames.h"

#include <array>
#include <string_view>

namespace desktop {

bool isKnownKeyName(const std::string& name)
{
    static constexpr std::array<std::string_view, 9> named = {"back", "escape", "enter", "space", "backspace",
                                                               "up", "down", "left", "right"};
    if (name.size() == 1) return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    for (std::string_view n : named) {
        if (n == name) return true;
    }
    return false;
}

} // namespace desktop
