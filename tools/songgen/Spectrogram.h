// Short-time spectra of rendered audio for measuring it: a Hann window slid over the mono mix,
// one magnitude spectrum per hop, handed to the caller frame by frame.
#pragma once

#include <functional>
#include <vector>

namespace songgen {

struct SpectrogramShape {
    int window = 1024; // samples
    int hop = 220;     // samples; 5 ms at 44.1 kHz
};

// magnitudes holds window / 2 + 1 bins; frame k is centred on sample k * hop + window / 2.
using SpectrumVisitor = std::function<void(long frame, const std::vector<float>& magnitudes)>;

// Interleaved stereo in; the channels are averaged.
void eachSpectrum(const std::vector<float>& stereo, const SpectrogramShape& shape, const SpectrumVisitor& visit);

} // namespace songgen
