// Turns a beat-based sheet into timed notes: the melody repeated until the song lasts about a
// minute or more, over its chords voiced in one of the accompaniment patterns.
#pragma once

#include "tools/songgen/Score.h"

#include <string>

namespace songgen {

bool isKnownPattern(const std::string& pattern);
// Fills score.melody and score.backing and sets score.tempo; programs are left as they are.
void arrange(const Sheet& sheet, Score& score);

} // namespace songgen
