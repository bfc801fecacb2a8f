// Voices come and go through two short-locked hand-over lists; the mixing thread only ever
// try-locks them, and preallocated lists keep allocation out of the audio callback.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Unity gain below the knee, then a tanh curve that approaches but never reaches full scale.
constexpr float kKnee = 0.8f;

// The curve has slope 1 at the knee, so there is no kink. A sum of 1.0 becomes 0.8 + 0.2 *
// tanh(1), about 0.952, and 2.0 lands just under 1.
inline float softLimit(float x)
{
    const float magnitude = std::fabs(x);
    if (magnitude <= kKnee) return x;
    const float limited = kKnee + (1.0f - kKnee) * std::tanh((magnitude - kKnee) / (1.0f - kKnee));
    return std::copysign(limited, x);
}

} // namespace

AudioMixer::AudioMixer()
{
    m_voices.reserve(kMaxVoices);
    m_outbox.reserve(kMaxVoices);
    m_released.reserve(kMaxVoices);
}

void AudioMixer::post(const Command& command)
{
    std::lock_guard lock(m_commandMutex);
    m_posted.push_back(command);
}

void AudioMixer::takeReleased(std::vector<Voice*>& out)
{
    std::lock_guard lock(m_releasedMutex);
    // The swap leaves the caller's vector as the mixer's next list, which is why it must come in
    // empty and with capacity. The flag changes under the same lock as the list, here and in
    // flushReleased(), so the two agree.
    out.swap(m_released);
    m_hasReleased.store(false, std::memory_order_release);
}

void AudioMixer::applyCommands()
{
    {
        // A failed try-lock leaves the commands in m_posted, in order, for the next call. m_taken
        // is emptied at the end of every run, so the swap gives the main thread an empty list to
        // fill.
        std::unique_lock lock(m_commandMutex, std::try_to_lock);
        if (!lock.owns_lock()) return;
        m_taken.swap(m_posted);
    }
    for (const Command& command : m_taken) apply(command);
    m_taken.clear();
    flushReleased();
}

void AudioMixer::apply(const Command& command)
{
    if (command.type == CommandType::Add) {
        m_voices.push_back(command.voice);
        return;
    }
    if (command.type == CommandType::StopAll) {
        while (!m_voices.empty()) release(m_voices.size() - 1);
        return;
    }
    const auto it = std::find_if(m_voices.begin(), m_voices.end(), [&](Voice* v) { return v->id == command.id; });
    if (it == m_voices.end()) return; // already finished; the main thread will hear of it
    Voice& voice = **it;
    switch (command.type) {
    case CommandType::Pause: voice.paused = true; break;
    case CommandType::Resume: voice.paused = false; break;
    case CommandType::Stop: release(static_cast<size_t>(it - m_voices.begin())); break;
    case CommandType::Seek:
        voice.cursor = std::clamp<int64_t>(command.frame, 0, voice.frameCount);
        if (voice.stream) voice.stream->requestSeek(voice.cursor);
        // Stored here and not left to render(), which does not update the position of a paused
        // voice. The seek count goes up last, so a reader who sees it also sees the new position.
        voice.position.store(voice.cursor, std::memory_order_relaxed);
        voice.appliedSeeks.fetch_add(1, std::memory_order_release);
        break;
    default: break;
    }
}

void AudioMixer::mix(float* out, size_t frames, double startStamp)
{
    applyCommands();
    render(out, frames, startStamp);
    for (size_t i = 0; i < frames * kAudioChannels; ++i) out[i] = softLimit(out[i]);
    flushReleased();
}

void AudioMixer::render(float* out, size_t frames, double startStamp)
{
    std::fill(out, out + frames * kAudioChannels, 0.0f);
    for (size_t i = 0; i < m_voices.size();) {
        Voice& voice = *m_voices[i];
        // Paused voices are stamped too, so readings learn that they stand still. It comes before
        // rendering because startStamp belongs to the first frame of this buffer, which is the
        // cursor as it is now.
        stamp(voice, voice.cursor, startStamp);
        if (!voice.paused) {
            if (voice.stream) renderStream(voice, out, frames);
            else renderBuffer(voice, out, frames);
            voice.position.store(voice.cursor, std::memory_order_relaxed);
        }
        // release() moves the next voice into slot i, so the index must not advance.
        if (voice.finished.load(std::memory_order_relaxed)) release(i);
        else ++i;
    }
}

void AudioMixer::renderBuffer(Voice& voice, float* out, size_t frames)
{
    const float* samples = voice.buffer->samples.data();
    size_t done = 0;
    while (done < frames) {
        if (voice.cursor >= voice.frameCount) {
            // At 900 of 1000 frames, a 512-frame request takes 100, and a loop then wraps and
            // takes 412; without looping the rest stays silent. The zero check stops an empty
            // looping buffer from spinning here for ever.
            if (!voice.loop || voice.frameCount == 0) break;
            voice.cursor = 0;
        }
        const size_t n = std::min(frames - done, static_cast<size_t>(voice.frameCount - voice.cursor));
        const float* from = samples + voice.cursor * kAudioChannels;
        float* to = out + done * kAudioChannels;
        for (size_t s = 0; s < n * kAudioChannels; ++s) to[s] += from[s] * voice.volume;
        voice.cursor += static_cast<int64_t>(n);
        done += n;
    }
    // Ending now rather than one buffer later lets the finish arrive with the last sample.
    if (!voice.loop && voice.cursor >= voice.frameCount) voice.finished.store(true, std::memory_order_relaxed);
}

void AudioMixer::renderStream(Voice& voice, float* out, size_t frames)
{
    // An empty ring (the feeder fell behind) plays silence and holds the position.
    voice.cursor += static_cast<int64_t>(voice.stream->mixInto(out, frames, voice.volume));
    if (voice.loop && voice.frameCount > 0) voice.cursor %= voice.frameCount;
    if (voice.stream->isDrained()) voice.finished.store(true, std::memory_order_relaxed);
}

// There is one writer, so it can read its own count relaxed. The count is odd while the fields
// change and even once they agree, which is what getPlaybackReading() checks.
void AudioMixer::stamp(Voice& voice, int64_t frame, double startStamp)
{
    const uint32_t sequence = voice.stampSequence.load(std::memory_order_relaxed);
    voice.stampSequence.store(sequence + 1);
    voice.stampedFrame.store(frame);
    voice.stampTime.store(startStamp);
    voice.stampPlaying.store(!voice.paused);
    voice.stampSequence.store(sequence + 2);
}

void AudioMixer::release(size_t index)
{
    m_outbox.push_back(m_voices[index]);
    m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioMixer::flushReleased()
{
    if (m_outbox.empty()) return;
    std::unique_lock lock(m_releasedMutex, std::try_to_lock);
    if (!lock.owns_lock()) return;
    // Appended, since an earlier batch may still wait to be collected. If the lock is busy, the
    // voices stay in m_outbox until the next flush.
    m_released.insert(m_released.end(), m_outbox.begin(), m_outbox.end());
    m_outbox.clear();
    m_hasReleased.store(true, std::memory_order_release);
}

} // namespace engine
