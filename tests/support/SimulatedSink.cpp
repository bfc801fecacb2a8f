// Buffer k holds music from k buffers on; it starts to sound when buffer k - 1 ends, so its
// callback runs one buffer before that, plus a late start of its own.
#include "tests/support/SimulatedSink.h"

#include "engine/audio/AudioFormat.h"

#include <cmath>

namespace tests {

namespace {

// A repeatable uniform number in [0, 1) for buffer k.
double unit(uint32_t seed, int64_t k)
{
    uint64_t x = static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull + seed;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<double>(x >> 11) / 9007199254740992.0;
}

} // namespace

double SimulatedSink::bufferTime() const { return m_settings.bufferFrames / (engine::kAudioRate * (1.0 + m_settings.rateError)); }

double SimulatedSink::callbackTime(int64_t k) const
{
    return m_settings.start + static_cast<double>(k - 1) * bufferTime() + m_settings.stampJitter * unit(m_settings.seed, k);
}

engine::PlaybackReading SimulatedSink::readingAt(double t) const
{
    int64_t k = static_cast<int64_t>(std::floor((t - m_settings.start) / bufferTime())) + 1;
    while (k >= 0 && callbackTime(k) > t) --k;
    engine::PlaybackReading reading;
    if (k < 0) return reading;
    reading.position = static_cast<double>(k * m_settings.bufferFrames) / engine::kAudioRate;
    reading.stamp = callbackTime(k);
    reading.playing = true;
    return reading;
}

double SimulatedSink::heardAt(double t) const { return (t - m_settings.start) * (1.0 + m_settings.rateError); }

double SimulatedSink::latency() const { return static_cast<double>(m_settings.bufferFrames) / engine::kAudioRate; }

} // namespace tests
