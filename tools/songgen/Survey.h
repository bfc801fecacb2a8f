// Measures the rendered songs of the repertoire as a listener meets them, from the mp3 files
// through the game's decoder: loudness, true peak, onsets against the chart and timbre, one
// line a song and a summary, for the docs and for checking a change to the arrangements.
#pragma once

#include <string>
#include <vector>

namespace songgen {

// folders are searched in order for "Songs/STEM.mp3"; songs found in none are listed as missing.
bool surveySongs(const std::string& repertoirePath, const std::vector<std::string>& folders, std::string& report,
                 std::string& error);

} // namespace songgen
