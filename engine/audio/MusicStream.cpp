// A single-producer, single-consumer ring of frames. Seeks are requested by the consumer and
// carried out by the producer, which alone may reset the ring while the consumer waits.
#include "engine/audio/MusicStream.h"

#include <algorithm>

namespace engine {

MusicStream::MusicStream(std::unique_ptr<AudioSource> decoder, bool loop)
    : m_decoder(std::move(decoder)), m_frameCount(m_decoder->getFrameCount()), m_loop(loop), m_ring(kCapacity * kAudioChannels)
{
}

void MusicStream::fill(size_t maxFrames)
{
    int64_t target = m_seekTarget.load(std::memory_order_acquire);
    while (target >= 0) {
        m_decoder->seek(target);
        m_ended.store(false, std::memory_order_relaxed);
        m_read.store(m_written.load(std::memory_order_relaxed), std::memory_order_relaxed);
        // A newer request that arrived meanwhile is carried out on the next turn of the loop.
        if (m_seekTarget.compare_exchange_strong(target, -1, std::memory_order_acq_rel)) break;
    }
    if (m_ended.load(std::memory_order_relaxed)) return;

    const uint64_t written = m_written.load(std::memory_order_relaxed);
    const size_t held = static_cast<size_t>(written - m_read.load(std::memory_order_acquire));
    const size_t goal = std::min(maxFrames, kCapacity);
    if (held >= goal) return;
    size_t wanted = goal - held;
    uint64_t at = written;
    bool rewound = false;
    while (wanted > 0) {
        const size_t slot = static_cast<size_t>(at % kCapacity);
        const size_t run = std::min(wanted, kCapacity - slot);
        const size_t got = m_decoder->read(m_ring.data() + slot * kAudioChannels, run);
        at += got;
        wanted -= got;
        if (got > 0) rewound = false;
        if (got == run) continue;
        // End of the audio: a loop starts over, unless the file gives nothing even from the start.
        if (!m_loop || rewound || !m_decoder->seek(0)) {
            m_written.store(at, std::memory_order_release);
            m_ended.store(true, std::memory_order_release);
            return;
        }
        rewound = true;
    }
    m_written.store(at, std::memory_order_release);
}

size_t MusicStream::mixInto(float* out, size_t frames, float volume)
{
    if (isSeekPending()) return 0;
    const uint64_t read = m_read.load(std::memory_order_relaxed);
    const size_t held = static_cast<size_t>(m_written.load(std::memory_order_acquire) - read);
    const size_t n = std::min(frames, held);
    for (size_t i = 0; i < n; ++i) {
        const float* frame = m_ring.data() + ((read + i) % kCapacity) * kAudioChannels;
        out[i * 2] += frame[0] * volume;
        out[i * 2 + 1] += frame[1] * volume;
    }
    m_read.store(read + n, std::memory_order_release);
    return n;
}

void MusicStream::requestSeek(int64_t frame)
{
    m_seekTarget.store(std::clamp<int64_t>(frame, 0, m_frameCount), std::memory_order_release);
}

bool MusicStream::isDrained() const
{
    if (isSeekPending() || !m_ended.load(std::memory_order_acquire)) return false;
    return m_written.load(std::memory_order_acquire) == m_read.load(std::memory_order_relaxed);
}

} // namespace engine
