// A short sound decoded once into memory; voices of the same effect share one buffer.
#pragma once

#include "engine/audio/AudioFormat.h"

#include <cstdint>
#include <vector>

namespace engine {

struct SoundBuffer {
    std::vector<float> samples; // interleaved stereo at kAudioRate
    int64_t frames = 0;
    double duration = 0.0;
};

} // namespace engine
