// The header is written first with zero sizes and rewritten once the length is known.
#include "engine/audio/WavWriter.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Turns float samples into a 16-bit PCM WAV file through a stdio handle. Opening writes a 44-byte
// header as a placeholder, each write appends little-endian samples and adds to a byte count, and
// closing goes back to rewrite the header from that count. A short write only sets a flag, which
// close() reports.
void put16(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}
} // namespace

bool WavWriter::open(const std::string& path, int sampleRate, int channels)
{
    // A recording still in progress gets its final sizes here, before its handle is replaced.
    close();
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        logWarning("cannot record audio to %s", path.c_str());
        return false;
    }
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_dataBytes = 0;
    m_failed = false;
    writeHeader();
    return true;
}

void WavWriter::writeHeader()
{
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // The RIFF size is 36 more than the data size, so the cap keeps that sum from wrapping past 32
    // bits.
    const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(m_dataBytes, 0xFFFFFFFFu - 36));
    put32(h + 4, 36 + data);
    put32(h + 16, 16);
    put16(h + 20, 1); // PCM
    put16(h + 22, static_cast<uint32_t>(m_channels));
    put32(h + 24, static_cast<uint32_t>(m_sampleRate));
    put32(h + 28, static_cast<uint32_t>(m_sampleRate * m_channels * 2));
    put16(h + 32, static_cast<uint32_t>(m_channels * 2));
    put16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    put32(h + 40, data);
    if (std::fwrite(h, 1, sizeof h, m_file) != sizeof h) m_failed = true;
}

void WavWriter::write(const float* samples, size_t frames)
{
    if (!m_file || frames == 0) return;
    const size_t count = frames * static_cast<size_t>(m_channels);
    m_bytes.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // Clamping first bounds the result to -32767..32767. A sample of -0.5 scales to -16383.5,
        // rounds away from zero to -16384, and is stored as the bytes 00 C0.
        const long v = std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        put16(m_bytes.data() + 2 * i, static_cast<uint32_t>(v));
    }
    if (std::fwrite(m_bytes.data(), 1, m_bytes.size(), m_file) != m_bytes.size()) m_failed = true;
    m_dataBytes += m_bytes.size();
}

bool WavWriter::close()
{
    if (!m_file) return false;
    if (std::fseek(m_file, 0, SEEK_SET) == 0) writeHeader();
    else m_failed = true;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (m_failed || !closed) logWarning("audio recording is incomplete");
    return !m_failed && closed;
}

} // namespace engine
