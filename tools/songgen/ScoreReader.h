// Reads a song score in songgen's text format (docs/score-format.md), including scores that
// compose their melody from a seed or take their music from a standard MIDI file.
#pragma once

#include "tools/songgen/Score.h"

#include <string>

namespace songgen {

// Pitch names like "C4" (middle C, 60), "F#5", "Bb3", or plain MIDI numbers; -1 if malformed.
int parsePitch(const std::string& text);
// Chord symbols like "C", "Am", "G7", "F#m7", "Bbmaj7", "Bdim", "Dsus4"; empty if malformed.
std::vector<int> parseChord(const std::string& symbol);

// False with a message naming the file and line when the score cannot be read.
bool readScoreFile(const std::string& path, Score& score, std::string& error);
bool readScoreText(const std::string& text, const std::string& folder, Score& score, std::string& error);

} // namespace songgen
