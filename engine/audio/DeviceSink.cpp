// Asks for the mixer's own format and lets SDL convert if the hardware differs, so the mixer
// never has to know what the device really is.
#include "engine/audio/DeviceSink.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {
// About 11.6 ms: short enough for taps to sound on time, long enough not to starve.
constexpr Uint16 kBufferFrames = 512;
} // namespace

bool DeviceSink::open()
{
    if (m_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("no audio device: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = kAudioChannels;
    want.samples = kBufferFrames;
    want.callback = &DeviceSink::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        logWarning("no audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_latency = static_cast<float>(have.samples) / static_cast<float>(have.freq);
    log("audio device (%s): %d Hz, %d channels, %d-frame buffer, latency %.1f ms", SDL_GetCurrentAudioDriver(), have.freq,
        have.channels, have.samples, m_latency * 1000.0f);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void DeviceSink::close()
{
    if (!m_device) return;
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
    m_latency = 0.0f;
}

void DeviceSink::callback(void* self, unsigned char* stream, int length)
{
    auto* sink = static_cast<DeviceSink*>(self);
    const size_t frames = static_cast<size_t>(length) / (sizeof(float) * kAudioChannels);
    // This buffer starts to play when the one ahead of it ends: that one is the output latency.
    sink->m_mixer.mix(reinterpret_cast<float*>(stream), frames, Clock::steadySeconds());
}

} // namespace engine
