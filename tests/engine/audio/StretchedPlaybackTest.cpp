// Music played slower through the real decoder and the time-stretcher: the note keeps its
// pitch, the sound lasts as much longer as it is slower, and its times, seeks and readings stay
// in the file's own seconds.
#include "engine/audio/AudioEngine.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using engine::AudioEngine;

const tests::SineTone kNote{3.0, 440.0, 44100, 2, 0.5f};
constexpr double kStep = 1.0 / 60.0;

// Power of one frequency in the left channel of frames [from, from + count) (Goertzel).
double powerAt(const tests::WavData& wav, size_t from, size_t count, double frequency)
{
    const double w = 2.0 * std::numbers::pi * frequency / wav.sampleRate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t k = from; k < from + count; ++k) {
        const double s0 = wav.samples[k * 2] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// The strongest frequency between 100 Hz and 2 kHz: a coarse scan, then a fine one around it.
double dominantFrequency(const tests::WavData& wav, size_t from, size_t count)
{
    double best = 100.0;
    for (double f = 100.0; f <= 2000.0; f += 5.0)
        if (powerAt(wav, from, count, f) > powerAt(wav, from, count, best)) best = f;
    const double coarse = best;
    for (double f = coarse - 5.0; f <= coarse + 5.0; f += 0.1)
        if (powerAt(wav, from, count, f) > powerAt(wav, from, count, best)) best = f;
    return best;
}

class StretchedPlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<tests::TempDir>();
        ASSERT_TRUE(tests::writeSineMp3(s_dir->path() + "/note.mp3", kNote));
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override
    {
        m_savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({s_dir->path()});
        audio().useVirtualSink();
    }
    void TearDown() override
    {
        audio().stopAll();
        audio().advance(0.0f);
        audio().stopRecording();
        engine::FileUtils::getInstance().setSearchPaths(m_savedPaths);
    }

    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    // Mixes `seconds` of whatever plays, frame by frame, into a WAV file and reads it back.
    tests::WavData record(double seconds)
    {
        const std::string file = m_out.path() + "/mix.wav";
        EXPECT_TRUE(audio().startRecording(file));
        for (double t = 0; t < seconds - 1e-9; t += kStep) audio().advance(static_cast<float>(std::min(kStep, seconds - t)));
        audio().stopRecording();
        tests::WavData wav;
        EXPECT_TRUE(tests::readWav16(file, wav));
        return wav;
    }

    static inline std::unique_ptr<tests::TempDir> s_dir;
    tests::TempDir m_out;
    std::vector<std::string> m_savedPaths;
};

TEST_F(StretchedPlaybackTest, ASlowerNoteKeepsItsPitchAndLastsLonger)
{
    for (const float speed : {0.5f, 0.75f, 1.0f}) {
        const int id = audio().play("note.mp3", false, 1.0f, speed);
        ASSERT_NE(id, AudioEngine::kInvalidId) << speed;
        EXPECT_NEAR(audio().getDuration(id), kNote.seconds, 0.001) << speed;
        const double heard = kNote.seconds / speed;
        const tests::WavData wav = record(heard + 0.2);
        ASSERT_GT(wav.frames(), static_cast<size_t>(heard * 44100)) << speed;
        // A second from the middle of the stretched sound.
        const double frequency = dominantFrequency(wav, static_cast<size_t>(heard / 2 * 44100) - 22050, 44100);
        EXPECT_NEAR(frequency, kNote.frequency, kNote.frequency * 0.01) << speed;
        // Sounding until its stretched end, and silent after it.
        EXPECT_GT(powerAt(wav, static_cast<size_t>((heard - 0.1) * 44100), 2205, kNote.frequency), 1.0) << speed;
        EXPECT_LT(powerAt(wav, static_cast<size_t>((heard + 0.1) * 44100), 2205, kNote.frequency), 1e-3) << speed;
        EXPECT_EQ(audio().getState(id), engine::AudioState::Invalid) << speed;
    }
}

TEST_F(StretchedPlaybackTest, TimesSeeksAndReadingsAreInTheFilesSeconds)
{
    const int id = audio().play("note.mp3", false, 1.0f, 0.5f);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    for (int i = 0; i < 60; ++i) audio().advance(static_cast<float>(kStep));
    // A second played is half a second of the file.
    EXPECT_NEAR(audio().getCurrentTime(id), 0.5, 0.001);
    const auto reading = audio().getPlaybackReading(id);
    ASSERT_TRUE(reading);
    EXPECT_DOUBLE_EQ(reading->rate, 0.5);
    EXPECT_NEAR(reading->position, 0.5 - kStep * 0.5, 0.001);
    ASSERT_TRUE(audio().setCurrentTime(id, 2.0f));
    EXPECT_NEAR(audio().getCurrentTime(id), 2.0, 0.001);
    for (int i = 0; i < 30; ++i) audio().advance(static_cast<float>(kStep));
    EXPECT_NEAR(audio().getCurrentTime(id), 2.25, 0.001);
    // Past the end is the end; played on, it finishes there.
    ASSERT_TRUE(audio().setCurrentTime(id, 10.0f));
    EXPECT_NEAR(audio().getCurrentTime(id), kNote.seconds, 0.001);
    for (int i = 0; i < 5; ++i) audio().advance(static_cast<float>(kStep));
    EXPECT_EQ(audio().getState(id), engine::AudioState::Invalid);
}

} // namespace
