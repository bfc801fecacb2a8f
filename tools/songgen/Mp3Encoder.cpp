// LAME in constant bit rate with the Info tag written back into the first frame at the end.
#include "tools/songgen/Mp3Encoder.h"

#include "tools/songgen/SynthRenderer.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace songgen {

// Feeds the samples to LAME a second at a time, flushes it and gathers the returned bytes in one
// string. Settings must be in place before lame_init_params, the flush must follow the last chunk,
// and the tag comes last because it describes the finished stream. Each failure path sets error
// and returns an empty string, while the unique_ptr closes the encoder.
std::string Mp3Encoder::encode(const std::vector<float>& interleaved, std::string& error)
{
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
    lame_set_num_channels(lame.get(), 2);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_brate(lame.get(), 128);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        error = "LAME rejected its settings";
        return {};
    }
    const int frames = static_cast<int>(interleaved.size() / 2);
    std::string bytes;
    std::vector<unsigned char> buffer;
    constexpr int kChunk = 44100;
    for (int done = 0; done < frames; done += kChunk) {
        const int count = std::min(kChunk, frames - done);
        // LAME's worst case is 1.25 bytes a sample plus 7200, so a full chunk gets 55125 + 7200 =
        // 62325 bytes.
        buffer.resize(static_cast<size_t>(count) * 5 / 4 + 7200);
        int n = lame_encode_buffer_interleaved_ieee_float(lame.get(), interleaved.data() + done * 2, count, buffer.data(),
                                                          static_cast<int>(buffer.size()));
        if (n < 0) {
            error = "LAME failed to encode";
            return {};
        }
        bytes.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
    }
    // The flush alone can need up to 7200 bytes, more than a very short last chunk would suggest.
    buffer.resize(7200);
    int n = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (n < 0) {
        error = "LAME failed to flush";
        return {};
    }
    bytes.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
    // The stream starts with an empty frame reserved for this tag (delay, padding, length).
    unsigned char tag[2880];
    size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    // Overwrites the reserved frame byte for byte, so the frames behind it stay where they are.
    if (tagSize > 0 && tagSize <= bytes.size()) bytes.replace(0, tagSize, reinterpret_cast<const char*>(tag), tagSize);
    return bytes;
}

} // namespace songgen
