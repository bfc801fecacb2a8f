// Where rendered music is heard to strike: a spectral-flux onset detector, and how its onsets
// line up with a chart's rows (strong onsets with no tile; rows with no onset under them).
#pragma once

#include <vector>

namespace songgen {

struct Onset {
    double time = 0;     // seconds
    double strength = 0; // in units of the song's own loud-onset level (about 1 for a melody note)
    bool strong = false;
};

// Interleaved stereo at 44.1 kHz.
std::vector<Onset> detectOnsets(const std::vector<float>& stereo);

struct OnsetMatch {
    int strongOnsets = 0;
    int untiledStrongOnsets = 0; // no row within the untiled window
    std::vector<double> untiledTimes;
    int rows = 0;
    int rowsOnOnsets = 0;       // an onset within the row window
    double medianRowOffset = 0; // seconds from a row to its nearest onset
    double untiledShare() const { return strongOnsets ? static_cast<double>(untiledStrongOnsets) / strongOnsets : 0; }
};

constexpr double kUntiledWindow = 0.040; // s
constexpr double kRowWindow = 0.030;     // s

// rowTimes in seconds, ascending.
OnsetMatch matchOnsets(const std::vector<Onset>& onsets, const std::vector<double>& rowTimes);

} // namespace songgen
