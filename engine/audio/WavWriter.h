// Writes mixed audio to a 16-bit PCM WAV file as it comes, and fixes the sizes on close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::string& path, int sampleRate, int channels);
    // Interleaved samples in -1..1.
    void write(const float* samples, size_t frames);
    bool close();
    bool isOpen() const { return m_file != nullptr; }

private:
    void writeHeader();

    std::FILE* m_file = nullptr;
    int m_sampleRate = 0;
    int m_channels = 0;
    uint64_t m_dataBytes = 0;
    bool m_failed = false;
    std::vector<unsigned char> m_bytes;
};

} // namespace engine
