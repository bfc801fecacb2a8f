// Loudness of rendered audio as listeners hear it (ITU-R BS.1770 through libebur128), and the
// gain and peak limiting that bring every song to one level.
#pragma once

#include <vector>

namespace songgen {

constexpr double kSongLoudness = -16.0;   // LUFS, integrated
constexpr double kTruePeakCeiling = -1.0; // dBTP

struct LoudnessReading {
    double integrated = -1e9;   // LUFS; very low for silence
    double maxMomentary = -1e9; // LUFS over 400 ms windows, for sounds shorter than a song
    double truePeak = -1e9;     // dBTP
};

// Interleaved stereo at 44.1 kHz.
LoudnessReading measureLoudness(const std::vector<float>& stereo);

// Scales to the target integrated loudness and keeps the true peak under the ceiling with a
// look-ahead limiter, so quiet songs are raised without clipping.
void normaliseLoudness(std::vector<float>& stereo, double targetLufs = kSongLoudness, double ceilingDbtp = kTruePeakCeiling);

// Short sounds: scales so the loudest 400 ms sit at the target, the peak under the ceiling.
void normaliseMomentary(std::vector<float>& stereo, double targetLufs, double ceilingDbtp = kTruePeakCeiling);

} // namespace songgen
