// Reads the 16-bit PCM WAV files the audio engine records, as floats in -1..1.
#pragma once

#include <string>
#include <vector>

namespace tests {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// False when the file is missing or not 16-bit PCM.
bool readWav16(const std::string& path, WavData& out);

} // namespace tests
