// Letters and digits map by offset: the engine lists them in order, as SDL does.
#include "desktop/KeyNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace desktop {

using engine::KeyCode;

namespace {

KeyCode offset(KeyCode first, int by)
{
    return static_cast<KeyCode>(static_cast<int>(first) + by);
}

} // namespace

std::optional<KeyCode> keyCodeForName(const std::string& name)
{
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 9> named = {{
        {"back", KeyCode::Back}, {"escape", KeyCode::Escape}, {"enter", KeyCode::Enter},
        {"space", KeyCode::Space}, {"backspace", KeyCode::Backspace}, {"up", KeyCode::Up},
        {"down", KeyCode::Down}, {"left", KeyCode::Left}, {"right", KeyCode::Right},
    }};
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return offset(KeyCode::A, name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return offset(KeyCode::Num0, name[0] - '0');
    for (const auto& [n, code] : named) {
        if (n == name) return code;
    }
    return std::nullopt;
}

std::optional<KeyCode> keyCodeForSDL(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) return offset(KeyCode::A, key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return offset(KeyCode::Num0, key - SDLK_0);
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    default: return std::nullopt;
    }
}

} // namespace desktop
