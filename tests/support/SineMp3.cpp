// Encodes in one pass, then puts the final LAME tag over the placeholder frame lame wrote first.
#include "tests/support/SineMp3.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace tests {

double sineSample(const SineTone& tone, double n)
{
    return tone.amplitude * std::sin(2.0 * std::numbers::pi * tone.frequency * n / tone.sampleRate);
}

std::vector<unsigned char> encodeSineMp3(const SineTone& tone)
{
    lame_t lame = lame_init();
    if (!lame) return {};
    lame_set_in_samplerate(lame, tone.sampleRate);
    lame_set_out_samplerate(lame, tone.sampleRate);
    lame_set_num_channels(lame, tone.channels);
    lame_set_mode(lame, tone.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, tone.kbps);
    lame_set_quality(lame, 5);
    // Makes lame reserve a first frame for the tag, which is filled in after the flush, when the
    // totals are known.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return {};
    }

    const int total = static_cast<int>(std::lround(tone.seconds * tone.sampleRate));
    constexpr int kChunk = 4096;
    std::vector<float> left(kChunk), right(kChunk);
    std::vector<unsigned char> out;
    // LAME's worst case for one call is 1.25 bytes a sample plus 7200, here 5120 + 7200 = 12320
    // bytes.
    std::vector<unsigned char> buffer(kChunk * 5 / 4 + 7200);
    for (int start = 0; start < total; start += kChunk) {
        // The last chunk is usually short: 44100 samples make ten chunks of 4096 and one of 3140.
        const int n = std::min(kChunk, total - start);
        // Counting samples from the start of the tone keeps the phase continuous across chunks.
        for (int i = 0; i < n; ++i) left[i] = right[i] = static_cast<float>(sineSample(tone, start + i));
        const int bytes =
            lame_encode_buffer_ieee_float(lame, left.data(), right.data(), n, buffer.data(), static_cast<int>(buffer.size()));
        if (bytes < 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    }
    // The encoder still holds samples back after the last chunk; without the flush the end of the
    // tone would be missing.
    const int tail = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (tail > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + tail);

    const size_t tagSize = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    // Overwrites the reserved frame in place, so the stream keeps its length.
    if (tagSize > 0 && tagSize <= out.size()) std::copy(buffer.begin(), buffer.begin() + tagSize, out.begin());
    lame_close(lame);
    return out;
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closes the file even after a short write, and counts a failed close as failure because
    // buffered bytes may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

bool writeSineMp3(const std::string& path, const SineTone& tone)
{
    const auto bytes = encodeSineMp3(tone);
    // An empty result means encoding failed, and then no file is created.
    return !bytes.empty() && writeBytes(path, bytes);
}

} // namespace tests
