// Another source played faster or slower with its pitch kept (SoundTouch's time-stretch). Its
// frames are the stretched ones: a source of N frames at speed 0.5 lasts 2N. It runs wherever
// the music stream is filled, never in the mixer.
#pragma once

#include "engine/audio/AudioSource.h"

#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
} // namespace soundtouch

namespace engine {

class StretchedSource : public AudioSource {
public:
    // Speeds from a quarter to four times; others are clamped.
    static constexpr double kSlowest = 0.25;
    static constexpr double kFastest = 4.0;

    StretchedSource(std::unique_ptr<AudioSource> source, double speed);
    ~StretchedSource() override;
    StretchedSource(const StretchedSource&) = delete;
    StretchedSource& operator=(const StretchedSource&) = delete;

    double getSpeed() const { return m_speed; }
    int64_t getFrameCount() const override { return m_frames; }
    size_t read(float* out, size_t frames) override;
    // Stretched frame; the source is sought to the frame it stretches from.
    bool seek(int64_t frame) override;

private:
    std::unique_ptr<AudioSource> m_source;
    std::unique_ptr<soundtouch::SoundTouch> m_stretch;
    double m_speed;
    int64_t m_frames;
    // Stretched frames handed out since the last seek, and where that seek went.
    int64_t m_position = 0;
    bool m_sourceEnded = false;
    std::vector<float> m_scratch;
};

} // namespace engine
