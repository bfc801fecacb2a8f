// Decodes an mp3 held in memory with libmpg123 (gapless, exact length and seek) into the
// mixer's format, resampling other rates and widening mono on the way.
#pragma once

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/FileUtils.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct mpg123_handle_struct;
struct SRC_STATE_tag;

namespace engine {

class Mp3Decoder : public AudioSource {
public:
    Mp3Decoder() = default;
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // False when the bytes hold no decodable mp3 audio.
    bool open(std::shared_ptr<const Data> bytes);

    // Length in output frames (44.1 kHz) and in seconds at the file's own rate.
    int64_t getFrameCount() const override { return m_frames; }
    double getDuration() const;
    int getSourceRate() const { return m_sourceRate; }

    // Interleaved stereo output; fewer frames than asked only at the end of the audio.
    size_t read(float* out, size_t frames) override;
    bool seek(int64_t frame) override;

private:
    size_t decodeSource(float* out, size_t frames);
    size_t readResampled(float* out, size_t frames);

    mpg123_handle_struct* m_handle = nullptr;
    SRC_STATE_tag* m_resampler = nullptr;
    std::shared_ptr<const Data> m_bytes;
    size_t m_offset = 0;
    int m_sourceRate = 0;
    int64_t m_sourceFrames = 0;
    int64_t m_frames = 0;
    bool m_sourceEnded = false;
    // Decoded source frames not yet taken by the resampler.
    std::vector<float> m_scratch;
    size_t m_pendingStart = 0;
    size_t m_pendingFrames = 0;
};

} // namespace engine
