// The headless sink: no device, no thread. Each advance(dt) mixes exactly the frames that
// bring the total to the summed time, and can record them to a WAV file.
#pragma once

#include "engine/audio/WavWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class VirtualSink {
public:
    // Frames to mix now so the total matches the time summed so far.
    size_t framesFor(double dt);
    void deliver(const float* samples, size_t frames);

    bool startRecording(const std::string& path);
    bool stopRecording();

private:
    double m_time = 0.0;
    int64_t m_frames = 0;
    WavWriter m_recording;
};

} // namespace engine
