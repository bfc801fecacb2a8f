// Walks the RIFF chunks; only "fmt " and "data" matter here.
#include "tests/support/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tests {

namespace {
// The top byte is widened before its shift, since 0x80 or more would not fit a signed int. Bytes
// 44 AC 00 00 read as 44100.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
} // namespace

bool readWav16(const std::string& path, WavData& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + pos;
        const size_t size = le32(chunk + 4);
        const size_t body = pos + 8;
        // Rejects a chunk that claims more than the file holds, which keeps the reads below inside
        // the buffer.
        if (body + size > bytes.size()) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            // Format tag 1 is integer PCM; offsets count from the chunk's 8-byte header, so the
            // bit depth at 14 in the body is at 22.
            if (le16(chunk + 8) != 1 || le16(chunk + 22) != 16) return false;
            out.channels = le16(chunk + 10);
            out.sampleRate = static_cast<int>(le32(chunk + 12));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            out.samples.resize(size / 2);
            // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<int16_t>(le16(bytes.data() + body + 2 * i)) / 32768.0f;
            return true;
        }
        // Chunks are padded to an even length: a body of 5 bytes takes up 6.
        pos = body + size + (size & 1);
    }
    return false;
}

} // namespace tests
