// The mixer's limiter: loud sums bend below full scale and keep their sign and order.
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using engine::AudioMixer;

// A frame is one left and one right sample, so the buffer ends up with twice `frames` floats, the
// same value in both channels.
std::shared_ptr<engine::SoundBuffer> sine(float amplitude, int64_t frames)
{
    auto buffer = std::make_shared<engine::SoundBuffer>();
    buffer->frames = frames;
    for (int64_t n = 0; n < frames; ++n) {
        const float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * n / engine::kAudioRate));
        buffer->samples.push_back(v);
        buffer->samples.push_back(v);
    }
    return buffer;
}

TEST(AudioMixer, LoudSumsBendBelowFullScaleKeepingSignAndOrder)
{
    AudioMixer mixer;
    const auto buffer = sine(0.9f, 2048);
    std::vector<std::unique_ptr<engine::Voice>> voices;
    for (int id = 0; id < 3; ++id) {
        auto voice = std::make_unique<engine::Voice>();
        voice->id = id;
        voice->buffer = buffer;
        voice->frameCount = buffer->frames;
        // The mixer is given a bare pointer while the test keeps ownership in `voices`, so each
        // voice has to outlive its use by the mixer.
        mixer.post({AudioMixer::CommandType::Add, id, voice.get()});
        voices.push_back(std::move(voice));
    }
    std::vector<float> out(1024 * 2);
    // Half the buffer's 2048 frames, so no voice reaches its end during the mix.
    mixer.mix(out.data(), 1024);

    float peak = 0;
    for (size_t n = 0; n < 1024; ++n) {
        const float sum = 3 * buffer->samples[n * 2]; // up to 2.7
        const float got = out[n * 2];
        peak = std::max(peak, std::fabs(got));
        ASSERT_LE(std::fabs(got), 1.0f) << n;
        // Close to zero the sign means little, so those samples are left out.
        if (std::fabs(sum) > 1e-3f) {
            ASSERT_EQ(std::signbit(got), std::signbit(sum)) << n;
        }
        // The curve is monotonic, so the wave keeps its shape instead of flattening or folding.
        if (n > 0) {
            const float rise = sum - 3 * buffer->samples[n * 2 - 2];
            // The product is negative only when output and sum move in opposite directions, which
            // is how a fold would show.
            ASSERT_GE((got - out[n * 2 - 2]) * rise, 0.0f) << n;
        }
    }
    // The peak must also come close to full scale, so simply scaling the mix down would not pass.
    EXPECT_GT(peak, 0.99f);
    mixer.post({AudioMixer::CommandType::StopAll});
    // Carries out the posted stop without mixing, after which all three voices can be collected.
    mixer.applyCommands();
    std::vector<engine::Voice*> released;
    released.reserve(AudioMixer::kMaxVoices);
    mixer.takeReleased(released);
    EXPECT_EQ(released.size(), 3u);
}

} // namespace
