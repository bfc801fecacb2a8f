// The limiter is a look-ahead gain ride: the gain needed for each sample is held over the
// look-ahead window and released slowly, so peaks are pressed down without audible clicks.
#include "tools/songgen/Loudness.h"

#include "tools/songgen/SynthRenderer.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace songgen {

namespace {

double toDb(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -1e9; }
float toLinear(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

void scale(std::vector<float>& samples, float gain)
{
    for (float& s : samples) s *= gain;
}

// Sample peaks above ceiling (linear) pressed down; the oversampled true peak may still sit a
// little above, which the caller measures and trims.
void limit(std::vector<float>& stereo, float ceiling)
{
    const size_t frames = stereo.size() / 2;
    const size_t lookAhead = kSampleRate * 5 / 1000;
    const float release = 1.0f / static_cast<float>(kSampleRate / 10); // back to unity in ~100 ms
    std::vector<float> needed(frames, 1.0f);
    for (size_t i = 0; i < frames; ++i) {
        const float peak = std::max(std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1]));
        if (peak > ceiling) needed[i] = ceiling / peak;
    }
    // The smallest gain needed from here to the end of the look-ahead, reached by a ramp that
    // arrives at the peak; released slowly after it.
    std::deque<size_t> window; // frames ahead, their needed gains increasing front to back
    auto admit = [&](size_t k) {
        while (!window.empty() && needed[window.back()] >= needed[k]) window.pop_back();
        window.push_back(k);
    };
    for (size_t k = 0; k < std::min(lookAhead, frames); ++k) admit(k);
    float gain = 1.0f;
    for (size_t i = 0; i < frames; ++i) {
        if (i + lookAhead < frames) admit(i + lookAhead);
        while (window.front() < i) window.pop_front();
        const float target = needed[window.front()];
        if (target < gain) gain -= (gain - target) / static_cast<float>(window.front() - i + 1);
        else gain = std::min(target, gain + release);
        stereo[2 * i] *= gain;
        stereo[2 * i + 1] *= gain;
    }
}

void trimTruePeak(std::vector<float>& stereo, double ceilingDbtp)
{
    const double over = measureLoudness(stereo).truePeak - ceilingDbtp;
    if (over > 0) scale(stereo, toLinear(-over - 0.05));
}

} // namespace

LoudnessReading measureLoudness(const std::vector<float>& stereo)
{
    LoudnessReading reading;
    std::unique_ptr<ebur128_state, StateDeleter> state(
        ebur128_init(2, kSampleRate, EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK));
    if (!state) return reading;
    // Fed in 100 ms steps so the loudest momentary window is seen; silence after a short sound
    // completes its last window.
    const size_t step = kSampleRate / 10;
    std::vector<float> padded = stereo;
    padded.resize(padded.size() + 2 * static_cast<size_t>(kSampleRate) * 4 / 10, 0.0f);
    const size_t frames = padded.size() / 2;
    for (size_t at = 0; at < frames; at += step) {
        const size_t count = std::min(step, frames - at);
        ebur128_add_frames_float(state.get(), padded.data() + 2 * at, count);
        double momentary = 0;
        if (ebur128_loudness_momentary(state.get(), &momentary) == EBUR128_SUCCESS && std::isfinite(momentary))
            reading.maxMomentary = std::max(reading.maxMomentary, momentary);
    }
    double integrated = 0;
    if (ebur128_loudness_global(state.get(), &integrated) == EBUR128_SUCCESS && std::isfinite(integrated))
        reading.integrated = integrated;
    double peak = 0;
    for (unsigned channel = 0; channel < 2; ++channel) {
        double p = 0;
        if (ebur128_true_peak(state.get(), channel, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    reading.truePeak = toDb(peak);
    return reading;
}

void normaliseLoudness(std::vector<float>& stereo, double targetLufs, double ceilingDbtp)
{
    // Limiting lowers the loudness a little; a second pass makes up for it.
    for (int pass = 0; pass < 3; ++pass) {
        const LoudnessReading reading = measureLoudness(stereo);
        if (reading.integrated < -70.0) return;
        const double gain = targetLufs - reading.integrated;
        if (std::fabs(gain) < 0.1 && reading.truePeak <= ceilingDbtp) break;
        scale(stereo, toLinear(gain));
        // Half a decibel of room for the peaks the encoder adds.
        limit(stereo, toLinear(ceilingDbtp - 0.5));
    }
    trimTruePeak(stereo, ceilingDbtp - 0.3);
}

void normaliseMomentary(std::vector<float>& stereo, double targetLufs, double ceilingDbtp)
{
    const LoudnessReading reading = measureLoudness(stereo);
    if (reading.maxMomentary < -70.0) return;
    scale(stereo, toLinear(targetLufs - reading.maxMomentary));
    limit(stereo, toLinear(ceilingDbtp - 0.5));
    trimTruePeak(stereo, ceilingDbtp - 0.3);
}

} // namespace songgen
