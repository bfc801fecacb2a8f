// Renders timed notes offline through FluidSynth with a General MIDI sound font: 44.1 kHz
// interleaved stereo floats, sample-accurate note starts.
#pragma once

#include "tools/songgen/Score.h"

#include <array>
#include <string>
#include <vector>

namespace songgen {

constexpr int kSampleRate = 44100;

class SynthRenderer {
public:
    // Empty result and a message when the sound font cannot be loaded.
    static std::vector<float> render(const std::vector<Note>& notes, const std::array<int, 16>& programs, double tailSeconds,
                                     const std::string& soundFont, std::string& error);
};

} // namespace songgen
