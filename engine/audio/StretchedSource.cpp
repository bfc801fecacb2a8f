// SoundTouch takes source frames in and gives stretched ones out as it has them: reading feeds
// it a chunk at a time until the request is met, and flushes its tail once the source ends.
#include "engine/audio/StretchedSource.h"

#include "engine/audio/AudioFormat.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t kChunkFrames = 2048;
} // namespace

StretchedSource::StretchedSource(std::unique_ptr<AudioSource> source, double speed)
    : m_source(std::move(source)), m_stretch(std::make_unique<soundtouch::SoundTouch>()),
      m_speed(std::clamp(std::isfinite(speed) ? speed : 1.0, kSlowest, kFastest)),
      m_frames(static_cast<int64_t>(std::llround(static_cast<double>(m_source->getFrameCount()) / m_speed))),
      m_scratch(kChunkFrames * kAudioChannels)
{
    m_stretch->setSampleRate(kAudioRate);
    m_stretch->setChannels(kAudioChannels);
    m_stretch->setTempo(m_speed);
}

StretchedSource::~StretchedSource() = default;

size_t StretchedSource::read(float* out, size_t frames)
{
    // The tail a flush pads with is cut at the stretched length.
    const size_t wanted = static_cast<size_t>(std::clamp<int64_t>(m_frames - m_position, 0, static_cast<int64_t>(frames)));
    size_t done = 0;
    while (done < wanted) {
        done += m_stretch->receiveSamples(out + done * kAudioChannels, static_cast<unsigned>(wanted - done));
        if (done == wanted || m_sourceEnded) {
            if (m_stretch->numSamples() == 0 || done == wanted) break;
            continue;
        }
        const size_t got = m_source->read(m_scratch.data(), kChunkFrames);
        if (got > 0) m_stretch->putSamples(m_scratch.data(), static_cast<unsigned>(got));
        if (got < kChunkFrames) {
            m_sourceEnded = true;
            m_stretch->flush();
        }
    }
    m_position += static_cast<int64_t>(done);
    return done;
}

bool StretchedSource::seek(int64_t frame)
{
    const int64_t target = std::clamp<int64_t>(frame, 0, m_frames);
    const auto source = static_cast<int64_t>(std::llround(static_cast<double>(target) * m_speed));
    m_stretch->clear();
    m_sourceEnded = false;
    m_position = target;
    return m_source->seek(std::min(source, m_source->getFrameCount()));
}

} // namespace engine
