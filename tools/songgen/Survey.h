// Measures the rendered songs of the repertoire as a listener meets them, from the mp3 files
// through the game's decoder: loudness, true peak, onsets against the chart and timbre, one
// line a song and a summary, for the docs and for checking a change to the arrangements.
#pragma once

#include <string>
#include <vector>

namespace songgen {

// folders are searched in order for "Songs/STEM.mp3"; songs found in none are listed as missing.
// The song named by detail also lists the times of its strong onsets that have no row.
bool surveySongs(const std::string& repertoirePath, const std::vector<std::string>& folders, const std::string& detail,
                 std::string& report, std::string& error);

} // namespace songgen
