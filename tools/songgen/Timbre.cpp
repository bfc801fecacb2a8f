// Frames more than 40 dB under the loudest are left out, so lead-ins and fade-outs do not
// colour the average; band edges are spaced evenly in log frequency.
#include "tools/songgen/Timbre.h"

#include "tools/songgen/Spectrogram.h"
#include "tools/songgen/SynthRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace songgen {
namespace {

// Reduces a song to a short vector describing the shape of its spectrum, then compares songs by
// the distance between these vectors. Spectra are summed into band powers, the loud frames are
// added up, and the band levels in dB go through a cosine transform. The comparisons take profiles
// and groups as parallel lists, so both must have the same length and order.
constexpr double kLowestHz = 80;
constexpr double kHighestHz = 12000;
constexpr double kQuietFrameDb = 40;

} // namespace

std::vector<double> timbreProfile(const std::vector<float>& stereo)
{
    // The hop equals the window, so frames lie side by side without overlap.
    const SpectrogramShape shape{2048, 2048};
    std::vector<int> edges; // bins
    for (int b = 0; b <= kTimbreBands; ++b) {
        const double hz = kLowestHz * std::pow(kHighestHz / kLowestHz, static_cast<double>(b) / kTimbreBands);
        // A bin is about 21.5 Hz wide, so 80 Hz falls on bin 4 and 12 kHz on bin 557, well inside
        // the 1025 bins.
        edges.push_back(static_cast<int>(std::lround(hz * shape.window / kSampleRate)));
    }
    std::vector<std::vector<double>> frames; // power per band
    std::vector<double> totals;
    eachSpectrum(stereo, shape, [&](long, const std::vector<float>& magnitudes) {
        std::vector<double> bands(kTimbreBands, 0.0);
        double total = 0;
        for (int band = 0; band < kTimbreBands; ++band) {
            // Low bands are narrower than a bin: the first two edges both round to bin 4. The max
            // gives such a band one bin, which it may share with its neighbour, instead of leaving
            // it empty.
            for (int bin = edges[band]; bin < std::max(edges[band + 1], edges[band] + 1); ++bin)
                bands[band] += static_cast<double>(magnitudes[bin]) * magnitudes[bin];
            total += bands[band];
        }
        frames.push_back(std::move(bands));
        totals.push_back(total);
    });
    // Audio shorter than one window yields no frames; the result still has full length so it can
    // be compared.
    if (frames.empty()) return std::vector<double>(kTimbreCoefficients, 0.0);
    const double loudest = *std::max_element(totals.begin(), totals.end());
    // These are powers, so dB are divided by 10: 40 dB down is a ten-thousandth of the loudest
    // frame.
    const double floor = loudest * std::pow(10.0, -kQuietFrameDb / 10);
    // The tiny start value keeps the logarithm finite for a band without energy.
    std::vector<double> power(kTimbreBands, 1e-12);
    for (size_t f = 0; f < frames.size(); ++f)
        if (totals[f] >= floor)
            for (int band = 0; band < kTimbreBands; ++band) power[band] += frames[f][band];
    std::vector<double> levels(kTimbreBands);
    // The powers are sums, not means. More frames raise all bands by nearly the same number of dB,
    // and such a constant cancels out in the coefficients from 1 up.
    for (int band = 0; band < kTimbreBands; ++band) levels[band] = 10 * std::log10(power[band]);
    // DCT-II; coefficient 0 is the overall level and is left out.
    std::vector<double> cepstrum(kTimbreCoefficients);
    for (int c = 1; c <= kTimbreCoefficients; ++c) {
        double sum = 0;
        for (int band = 0; band < kTimbreBands; ++band) sum += levels[band] * std::cos(M_PI * c * (band + 0.5) / kTimbreBands);
        cepstrum[c - 1] = sum * std::sqrt(2.0 / kTimbreBands);
    }
    return cepstrum;
}

double timbreDistance(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

// Each pair is counted once, as j starts after i. Groups {0, 0, 1} give one pair within and two
// between; a kind without pairs reports 0.
TimbreSeparation timbreSeparation(const std::vector<std::vector<double>>& profiles, const std::vector<int>& groups)
{
    TimbreSeparation result;
    double within = 0, between = 0;
    int withinPairs = 0, betweenPairs = 0;
    for (size_t i = 0; i < profiles.size(); ++i)
        for (size_t j = i + 1; j < profiles.size(); ++j) {
            const double d = timbreDistance(profiles[i], profiles[j]);
            if (groups[i] == groups[j]) {
                within += d;
                ++withinPairs;
            } else {
                between += d;
                ++betweenPairs;
            }
        }
    result.within = withinPairs ? within / withinPairs : 0;
    result.between = betweenPairs ? between / betweenPairs : 0;
    return result;
}

int timbreMatches(const std::vector<std::vector<double>>& profiles, const std::vector<int>& groups)
{
    // Sums per group are built once, so a song can be taken out of its own group's mean by
    // subtraction instead of adding up the group again.
    std::map<int, std::vector<double>> sums;
    std::map<int, int> counts;
    for (size_t i = 0; i < profiles.size(); ++i) {
        std::vector<double>& sum = sums[groups[i]];
        sum.resize(profiles[i].size(), 0.0);
        for (size_t k = 0; k < profiles[i].size(); ++k) sum[k] += profiles[i][k];
        ++counts[groups[i]];
    }
    int matches = 0;
    for (size_t i = 0; i < profiles.size(); ++i) {
        int nearest = -1;
        double best = 1e300;
        for (const auto& [group, sum] : sums) {
            // A song alone in its group leaves a count of 0; the group is skipped, which also
            // avoids dividing by zero, and the song cannot count as a match.
            const int count = counts[group] - (group == groups[i] ? 1 : 0);
            if (count == 0) continue;
            std::vector<double> mean = sum;
            // If three songs sum to 12 in one coefficient and this song has 3, its own group's
            // mean becomes (12 - 3) / 2 = 4.5. Other groups are divided by their full count.
            for (size_t k = 0; k < mean.size(); ++k) mean[k] = (mean[k] - (group == groups[i] ? profiles[i][k] : 0.0)) / count;
            const double d = timbreDistance(profiles[i], mean);
            // With a strict comparison, a tie goes to the lower group number, since the map is
            // walked in ascending order.
            if (d < best) {
                best = d;
                nearest = group;
            }
        }
        matches += nearest == groups[i];
    }
    return matches;
}

} // namespace songgen
