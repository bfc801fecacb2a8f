// The real-time sink: an SDL2 audio device whose callback pulls from the mixer.
#pragma once

#include <cstdint>

namespace engine {

class AudioMixer;

class DeviceSink {
public:
    explicit DeviceSink(AudioMixer& mixer) : m_mixer(mixer) {}
    ~DeviceSink() { close(); }
    DeviceSink(const DeviceSink&) = delete;
    DeviceSink& operator=(const DeviceSink&) = delete;

    // False, with the reason logged, when no device can be opened.
    bool open();
    // Returns once the callback has finished its last run.
    void close();
    bool isOpen() const { return m_device != 0; }
    // Seconds between a frame being mixed and being heard, as far as SDL can tell: one buffer.
    float getLatency() const { return m_latency; }

private:
    static void callback(void* self, unsigned char* stream, int length);

    AudioMixer& m_mixer;
    uint32_t m_device = 0;
    float m_latency = 0.0f;
};

} // namespace engine
