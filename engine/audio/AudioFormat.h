// The one format the mixer and both sinks work in: interleaved float stereo at 44.1 kHz.
// Decoders convert to it, so voices never resample while mixing.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kAudioRate = 44100;
constexpr int kAudioChannels = 2;

inline double framesToSeconds(int64_t frames) { return static_cast<double>(frames) / kAudioRate; }

} // namespace engine
