// An audio device as the game clock sees it, with no device: buffers pulled at the sink's own
// pace (a little off the monotonic clock), each stamped by a callback that runs a little late,
// and the music heard one buffer after it is mixed. Pure: the same time gives the same reading.
#pragma once

#include "engine/audio/PlaybackReading.h"

#include <cstdint>

namespace tests {

class SimulatedSink {
public:
    struct Settings {
        // The sink's sample clock against the monotonic clock: 0.04 runs 4 % fast.
        double rateError = 0.0;
        int bufferFrames = 512;
        // Each callback stamps up to this much late (seconds), at random.
        double stampJitter = 0.0005;
        uint32_t seed = 1;
        // When the music's first sample is heard, on the monotonic clock.
        double start = 100.0;
    };

    explicit SimulatedSink(const Settings& settings) : m_settings(settings) {}

    // What the game reads at monotonic time t: the last buffer's stamp and position.
    engine::PlaybackReading readingAt(double t) const;
    // Where the music is heard at t, in music seconds: the truth a clock should match.
    double heardAt(double t) const;
    // The latency the device reports: one buffer at the nominal rate.
    double latency() const;

private:
    // One buffer's length in monotonic seconds.
    double bufferTime() const;
    double callbackTime(int64_t k) const;

    Settings m_settings;
};

} // namespace tests
