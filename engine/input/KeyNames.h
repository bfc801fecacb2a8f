// Keys by their lower-case names ("d", "space", "left"), both ways: what scripts type and what
// the preferences keep.
#pragma once

#include "engine/input/InputEvents.h"

#include <optional>
#include <string>

namespace engine {

// "back", "escape", "enter", "space", "backspace", "up", "down", "left", "right", "a"-"z", "0"-"9".
std::optional<KeyCode> keyCodeForName(const std::string& name);
// Empty for a key without a name.
std::string keyName(KeyCode code);

} // namespace engine
