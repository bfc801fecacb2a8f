// Time is summed in double and turned into frames by rounding the total, not each step, so
// rounding never accumulates.
#include "engine/audio/VirtualSink.h"

#include "engine/audio/AudioFormat.h"

#include <cmath>

namespace engine {

size_t VirtualSink::framesFor(double dt)
{
    if (!(dt > 0.0)) return 0;
    m_time += dt;
    const int64_t total = std::llround(m_time * kAudioRate);
    const int64_t frames = total - m_frames;
    m_frames = total;
    return frames > 0 ? static_cast<size_t>(frames) : 0;
}

void VirtualSink::deliver(const float* samples, size_t frames) { m_recording.write(samples, frames); }

bool VirtualSink::startRecording(const std::string& path) { return m_recording.open(path, kAudioRate, kAudioChannels); }

bool VirtualSink::stopRecording() { return m_recording.close(); }

} // namespace engine
