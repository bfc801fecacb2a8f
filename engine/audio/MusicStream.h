// A long sound decoded ahead into a bounded ring instead of into memory whole. One producer
// (the feeder thread, or the main thread under the virtual sink) fills it; the mixer drains it.
#pragma once

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSource.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class MusicStream {
public:
    static constexpr size_t kCapacity = size_t(1) << 15; // frames, about 0.74 s

    MusicStream(std::unique_ptr<AudioSource> decoder, bool loop);
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    int64_t getFrameCount() const { return m_frameCount; }

    // Producer side. Handles a pending seek, then decodes until the ring holds maxFrames or is full.
    void fill(size_t maxFrames = kCapacity);

    // Consumer side. Adds up to `frames` frames times `volume` into out; returns the frames used.
    size_t mixInto(float* out, size_t frames, float volume);
    // The mixer reads nothing more until the producer has seeked and refilled.
    void requestSeek(int64_t frame);
    bool isSeekPending() const { return m_seekTarget.load(std::memory_order_acquire) >= 0; }
    // Everything up to the end of the audio has been mixed.
    bool isDrained() const;

private:
    std::unique_ptr<AudioSource> m_decoder;
    const int64_t m_frameCount;
    const bool m_loop;
    std::vector<float> m_ring;
    std::atomic<uint64_t> m_written{0};
    std::atomic<uint64_t> m_read{0};
    std::atomic<int64_t> m_seekTarget{-1};
    std::atomic<bool> m_ended{false};
};

} // namespace engine
