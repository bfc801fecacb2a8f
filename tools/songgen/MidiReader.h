// Reads a standard MIDI file (format 0 or 1) as a score: every note is rendered, and one track
// gives the melody the chart is made from.
#pragma once

#include "tools/songgen/Score.h"

#include <string>
#include <vector>

namespace songgen {

// melodyTrack counts the file's tracks from 1; 0 picks the track whose notes lie highest.
bool readMidiData(const std::vector<unsigned char>& data, int melodyTrack, Score& score, std::string& error);
bool readMidiFile(const std::string& path, int melodyTrack, Score& score, std::string& error);

} // namespace songgen
