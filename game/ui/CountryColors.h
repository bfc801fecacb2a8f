// The colour a song's name is written in, by its country, wherever a song is listed.
#pragma once

#include "engine/base/Color.h"

namespace melodrift {

// Countries 1-4; any other gives white.
engine::Color4B songNameColor(int countryId);

} // namespace melodrift
