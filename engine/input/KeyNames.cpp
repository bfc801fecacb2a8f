// Letters and digits map by offset: the key codes list them in order.
#include "engine/input/KeyNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// Translates between key codes and script names in both directions from the same data: single
// letters and digits by arithmetic on the enum's order, the rest by a linear search of this table.
// Reordering the A to Z or Num0 to Num9 runs in KeyCode would break both directions.
constexpr std::array<std::pair<std::string_view, KeyCode>, 9> kNamed = {{
    {"back", KeyCode::Back},
    {"escape", KeyCode::Escape},
    {"enter", KeyCode::Enter},
    {"space", KeyCode::Space},
    {"backspace", KeyCode::Backspace},
    {"up", KeyCode::Up},
    {"down", KeyCode::Down},
    {"left", KeyCode::Left},
    {"right", KeyCode::Right},
}};

KeyCode offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

int distance(KeyCode from, KeyCode to) { return static_cast<int>(to) - static_cast<int>(from); }

} // namespace

std::optional<KeyCode> keyCodeForName(const std::string& name)
{
    // 'd' lies 3 past 'a', so the result is the third code after A. An upper-case letter falls
    // through to the table and finds nothing.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return offset(KeyCode::A, name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return offset(KeyCode::Num0, name[0] - '0');
    for (const auto& [n, code] : kNamed) {
        if (n == name) return code;
    }
    return std::nullopt;
}

std::string keyName(KeyCode code)
{
    if (code >= KeyCode::A && code <= KeyCode::Z) return std::string(1, static_cast<char>('a' + distance(KeyCode::A, code)));
    if (code >= KeyCode::Num0 && code <= KeyCode::Num9)
        return std::string(1, static_cast<char>('0' + distance(KeyCode::Num0, code)));
    for (const auto& [n, c] : kNamed) {
        if (c == code) return std::string(n);
    }
    // Tab, Unknown and the gamepad buttons end here, as the table has no entry for them.
    return {};
}

} // namespace engine
