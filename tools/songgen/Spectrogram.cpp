// FFTW plans are made once per call; its planner is not thread-safe, which is fine for a tool
// and a test that measure one song at a time.
#include "tools/songgen/Spectrogram.h"

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <memory>

namespace songgen {

void eachSpectrum(const std::vector<float>& stereo, const SpectrogramShape& shape, const SpectrumVisitor& visit)
{
    const long frames = static_cast<long>(stereo.size() / 2);
    const int n = shape.window;
    if (frames < n) return;
    std::unique_ptr<float, decltype(&fftwf_free)> input(fftwf_alloc_real(n), fftwf_free);
    std::unique_ptr<fftwf_complex, decltype(&fftwf_free)> output(fftwf_alloc_complex(n / 2 + 1), fftwf_free);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, input.get(), output.get(), FFTW_ESTIMATE);
    std::vector<float> hann(n);
    for (int i = 0; i < n; ++i) hann[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * i / n));
    std::vector<float> magnitudes(n / 2 + 1);
    for (long k = 0; k * shape.hop + n <= frames; ++k) {
        const float* at = stereo.data() + 2 * k * shape.hop;
        for (int i = 0; i < n; ++i) input.get()[i] = 0.5f * (at[2 * i] + at[2 * i + 1]) * hann[i];
        fftwf_execute(plan);
        for (int b = 0; b <= n / 2; ++b) magnitudes[b] = std::hypot(output.get()[b][0], output.get()[b][1]);
        visit(k, magnitudes);
    }
    fftwf_destroy_plan(plan);
}

} // namespace songgen
