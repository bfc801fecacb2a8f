// Log-compressed magnitude spectra, their half-wave rectified frame-to-frame rise summed over
// 30 Hz-16 kHz, peaks picked against a moving average. Strength is measured against the
// song's 99th-percentile flux, so the figures do not depend on the level a song is mixed at.
#include "tools/songgen/Onsets.h"

#include "tools/songgen/Spectrogram.h"
#include "tools/songgen/SynthRenderer.h"

#include <algorithm>
#include <cmath>

namespace songgen {
namespace {

// Finds the moments where rendered music strikes and compares them with the rows of a chart.
// detectOnsets reduces the audio to one flux value per frame, scales it and keeps the local peaks
// as onsets in time order. matchOnsets then looks both ways, from each strong onset to its nearest
// row and from each row to its nearest onset of whatever strength. Its binary searches rely on
// both lists being sorted.
constexpr double kCompression = 1.0;
constexpr double kLowHz = 30;
constexpr double kHighHz = 16000;
constexpr int kPeakReach = 6;         // frames either side a peak must top: 30 ms
constexpr int kAverageBefore = 20;    // frames of the moving average before the peak: 100 ms
constexpr double kAudibleRise = 0.08; // above the moving average, in loud-onset units
constexpr double kStrongLevel = 0.50;

// Distance from t to the nearest of the sorted times.
double nearestDistance(const std::vector<double>& sorted, double t)
{
    // Only the first time at or after t and the one before it can be nearest. An empty list gives
    // 1e9, so without rows each strong onset counts as untiled.
    auto it = std::lower_bound(sorted.begin(), sorted.end(), t);
    double best = 1e9;
    if (it != sorted.end()) best = *it - t;
    if (it != sorted.begin()) best = std::min(best, t - *(it - 1));
    return best;
}

} // namespace

std::vector<Onset> detectOnsets(const std::vector<float>& stereo)
{
    const SpectrogramShape shape;
    // A frequency falls in bin Hz * window / rate, rounded down: with a window of 2048, 16000 Hz
    // would be bin 743. Both end bins are summed.
    const int low = static_cast<int>(kLowHz * shape.window / kSampleRate);
    const int high = static_cast<int>(kHighHz * shape.window / kSampleRate);
    std::vector<double> flux;
    std::vector<float> previous;
    eachSpectrum(stereo, shape, [&](long, const std::vector<float>& magnitudes) {
        std::vector<float> compressed(magnitudes.size());
        for (size_t b = 0; b < magnitudes.size(); ++b)
            compressed[b] = static_cast<float>(std::log1p(kCompression * magnitudes[b]));
        double rise = 0;
        // The first frame has nothing to rise from and gets 0, which keeps flux[k] in step with
        // frame k.
        if (!previous.empty())
            for (int b = low; b <= high; ++b) rise += std::max(0.0f, compressed[b] - previous[b]);
        flux.push_back(rise);
        previous = std::move(compressed);
    });
    if (flux.size() < 3) return {};
    std::vector<double> sorted = flux;
    const size_t at = sorted.size() * 99 / 100;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
    const double scale = sorted[at];
    // Silence has no flux to scale by, and the divisions below need a positive scale.
    if (scale <= 0) return {};

    std::vector<Onset> onsets;
    const long count = static_cast<long>(flux.size());
    for (long k = 1; k + 1 < count; ++k) {
        const double value = flux[k] / scale;
        bool top = true;
        // Of equal neighbours the earliest wins, so a flat top gives one onset rather than
        // several.
        for (long j = std::max(0L, k - kPeakReach); j <= std::min(count - 1, k + kPeakReach) && top; ++j)
            top = j == k || flux[j] < flux[k] || (flux[j] == flux[k] && j > k);
        if (!top) continue;
        double sum = 0;
        long n = 0;
        // The average takes in the peak itself and six frames after it, 27 frames at most and
        // fewer near the ends, hence the count in n. A lone peak of value 1 among zeros must reach
        // 1/27 + 0.08, about 0.117.
        for (long j = std::max(0L, k - kAverageBefore); j <= std::min(count - 1, k + kPeakReach); ++j, ++n)
            sum += flux[j] / scale;
        if (value < sum / n + kAudibleRise) continue;
        Onset onset;
        // The time is the middle of the frame's window, not its start.
        onset.time = static_cast<double>(k * shape.hop + shape.window / 2) / kSampleRate;
        onset.strength = value;
        onset.strong = value >= kStrongLevel;
        onsets.push_back(onset);
    }
    return onsets;
}

OnsetMatch matchOnsets(const std::vector<Onset>& onsets, const std::vector<double>& rowTimes)
{
    OnsetMatch match;
    std::vector<double> onsetTimes;
    for (const Onset& o : onsets) {
        onsetTimes.push_back(o.time);
        if (!o.strong) continue;
        ++match.strongOnsets;
        if (nearestDistance(rowTimes, o.time) > kUntiledWindow) {
            ++match.untiledStrongOnsets;
            match.untiledTimes.push_back(o.time);
        }
    }
    std::vector<double> offsets;
    for (double row : rowTimes) {
        ++match.rows;
        auto it = std::lower_bound(onsetTimes.begin(), onsetTimes.end(), row);
        double offset = 1e9;
        if (it != onsetTimes.end()) offset = *it - row;
        // A positive offset means the onset comes after the row. For a row at 1.000 with onsets at
        // 0.990 and 1.020, the first guess of +0.020 gives way to -0.010.
        if (it != onsetTimes.begin() && row - *(it - 1) < std::fabs(offset)) offset = *(it - 1) - row;
        if (std::fabs(offset) <= kRowWindow) {
            ++match.rowsOnOnsets;
            offsets.push_back(offset);
        }
    }
    if (!offsets.empty()) {
        // With an even count this takes the upper of the two middle offsets.
        std::nth_element(offsets.begin(), offsets.begin() + static_cast<long>(offsets.size() / 2), offsets.end());
        match.medianRowOffset = offsets[offsets.size() / 2];
    }
    return match;
}

} // namespace songgen
