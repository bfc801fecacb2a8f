// Letters and digits map by offset: the engine lists them in order, as SDL does.
#include "desktop/KeyNames.h"

namespace desktop {

using engine::KeyCode;

namespace {

// Translates SDL key codes into the engine's for the keyboard path. Letters and digits move by
// their distance from the start of their range, which holds only while the engine's enum keeps
// both runs unbroken; other keys go through the switch.
KeyCode offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

} // namespace

std::optional<KeyCode> keyCodeForSDL(SDL_Keycode key)
{
    // SDLK_c is 2 past SDLK_a, so it becomes the code 2 past KeyCode::A.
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
