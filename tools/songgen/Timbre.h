// What a song sounds like regardless of its level and key: the cepstrum of its long-term
// average spectrum in logarithmic bands (the shape of the spectrum's envelope, as MFCCs
// describe a sound), and whether songs of one group resemble each other more than others.
#pragma once

#include <vector>

namespace songgen {

constexpr int kTimbreBands = 40;
constexpr int kTimbreCoefficients = 12;

// Cepstral coefficients 1-12 (in dB) of the band levels from 80 Hz to 12 kHz; interleaved
// stereo at 44.1 kHz.
std::vector<double> timbreProfile(const std::vector<float>& stereo);

double timbreDistance(const std::vector<double>& a, const std::vector<double>& b);

struct TimbreSeparation {
    double within = 0;  // mean distance between two songs of one group
    double between = 0; // mean distance between two songs of different groups
};

// profiles[i] belongs to groups[i].
TimbreSeparation timbreSeparation(const std::vector<std::vector<double>>& profiles, const std::vector<int>& groups);

// How many songs lie nearer the mean of their own group than any other group's, their own
// group's mean taken without them.
int timbreMatches(const std::vector<std::vector<double>>& profiles, const std::vector<int>& groups);

} // namespace songgen
