// Keys by name (the automation script's `key` command) and by SDL key code (the keyboard), both
// as the engine's key codes.
#pragma once

#include "engine/input/InputEvents.h"
#include "engine/input/KeyNames.h"

#include <SDL_keycode.h>

#include <optional>
#include <string>

namespace desktop {

using engine::keyCodeForName;
inline bool isKnownKeyName(const std::string& name) { return keyCodeForName(name).has_value(); }

// Escape is the phone's back key here. Keys the game has no use for give nothing.
std::optional<engine::KeyCode> keyCodeForSDL(SDL_Keycode key);

} // namespace desktop
