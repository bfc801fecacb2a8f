// Real mp3 files for tests and benchmarks: a sine of known length, pitch and amplitude encoded
// with libmp3lame, with the LAME tag that lets a decoder trim the encoder's delay and padding.
#pragma once

#include <string>
#include <vector>

namespace tests {

struct SineTone {
    double seconds = 1.0;
    double frequency = 440.0;
    int sampleRate = 44100;
    int channels = 2;
    float amplitude = 0.5f;
    int kbps = 128;
};

// Sample n of the sine before encoding: amplitude * sin(2 pi f n / rate).
double sineSample(const SineTone& tone, double n);

std::vector<unsigned char> encodeSineMp3(const SineTone& tone);
bool writeSineMp3(const std::string& path, const SineTone& tone);
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace tests
