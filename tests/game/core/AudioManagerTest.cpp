// The game's sound switch and music control on the virtual sink with a real mp3: sound off, a
// replaced sound, and reversed music time.
#include "game/core/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using engine::AudioEngine;
using engine::AudioState;
using melodrift::AudioManager;
using melodrift::LocalDataManager;
using melodrift::UserData;

// Runs AudioManager against the engine's virtual sink, where audio time moves only through
// advance(), so a test decides how much is mixed before it looks.
class AudioManagerTest : public ::testing::Test {
protected:
    // The tone is written once for the suite because the tests only read it; it is two seconds
    // long, which bounds how far a test can play.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<tests::TempDir>();
        ASSERT_TRUE(tests::writeSineMp3(tone(), tests::SineTone{2.0}));
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    static std::string tone() { return s_dir->path() + "/tone.mp3"; }

    void SetUp() override
    {
        // The user data is saved before setSound changes it. In the other order TearDown would put
        // back the forced setting instead of what was there.
        m_savedUser = LocalDataManager::getInstance().getCurUserData();
        setSound(true);
        AudioEngine::getInstance().useVirtualSink();
    }
    void TearDown() override
    {
        AudioEngine::getInstance().stopAll();
        AudioEngine::getInstance().advance(0.0f);
        LocalDataManager::getInstance().setCurUserData(m_savedUser);
    }

    static void setSound(bool on)
    {
        // Copies the current user data, changes only the sound switch and stores the whole record
        // again, so the other settings keep their values.
        UserData user = LocalDataManager::getInstance().getCurUserData();
        user.EffectEnable = on ? 1 : 0;
        LocalDataManager::getInstance().setCurUserData(user);
    }
    static void play(float seconds)
    {
        // Steps in frames of a sixtieth of a second. The small margin keeps float rounding in t
        // from adding a frame: 0.1 seconds gives six steps, not seven.
        for (float t = 0; t < seconds - 1e-6f; t += 1.0f / 60) AudioEngine::getInstance().advance(1.0f / 60);
    }
    // The loudest sample mixed over the next tenth of a second.
    float loudestNext() const
    {
        auto& audio = AudioEngine::getInstance();
        const std::string file = m_out.path() + "/mix.wav";
        // A failure here has to be an EXPECT, since gtest's ASSERT macros return without a value
        // and this function returns a float.
        EXPECT_TRUE(audio.startRecording(file));
        play(0.1f);
        audio.stopRecording();
        tests::WavData wav;
        EXPECT_TRUE(tests::readWav16(file, wav));
        float loudest = 0;
        // Takes absolute values so a negative peak counts too; a result of exactly zero means
        // every recorded sample was silent.
        for (float sample : wav.samples) loudest = std::max(loudest, std::fabs(sample));
        return loudest;
    }

    static inline std::unique_ptr<tests::TempDir> s_dir;
    tests::TempDir m_out;
    UserData m_savedUser;
};

TEST_F(AudioManagerTest, SoundOffPlaysNothingAndLeavesPlayingSoundsAlone)
{
    auto& manager = AudioManager::getInstance();
    const int music = manager.playAudio(tone(), false, -1);
    ASSERT_GE(music, 0);

    setSound(false);
    EXPECT_EQ(manager.playAudio(tone(), true, -1), -1);
    // Switching off only stops new sounds: the music goes on.
    EXPECT_EQ(AudioEngine::getInstance().getState(music), AudioState::Playing);
    // With the music stopped, anything still heard could only come from the sound refused above,
    // so the mix must be exactly zero.
    manager.stopAudio(music);
    EXPECT_EQ(loudestNext(), 0.0f);

    // The -1 a silenced caller keeps is harmless everywhere.
    manager.pauseAudio(-1);
    manager.resumeAudio(-1);
    manager.reverseMusicTime(-1, 3.0f);
    manager.stopAudio(-1);
    EXPECT_EQ(manager.audioCurrentTime(-1), 0.0f);
    EXPECT_EQ(manager.audioDuration(-1), 0.0f);
}

TEST_F(AudioManagerTest, ReplacedSoundStopsEvenWhenTheNewFileCannotPlay)
{
    auto& manager = AudioManager::getInstance();
    const int first = manager.playAudio(tone(), true, -1);
    ASSERT_GE(first, 0);
    // The last argument is the id of the sound to replace, with -1 for none. The old sound goes
    // even though this call returns -1, so the caller is left with nothing playing.
    EXPECT_EQ(manager.playAudio(s_dir->path() + "/missing.mp3", false, first), -1);
    EXPECT_EQ(AudioEngine::getInstance().getState(first), AudioState::Invalid);
    EXPECT_EQ(loudestNext(), 0.0f);

    // A playable replacement takes over.
    const int second = manager.playAudio(tone(), false, -1);
    const int third = manager.playAudio(tone(), false, second);
    EXPECT_GE(third, 0);
    EXPECT_EQ(AudioEngine::getInstance().getState(second), AudioState::Invalid);
    // A valid id alone would not show that the replacement reaches the mix, so its loudness is
    // checked as well.
    EXPECT_GT(loudestNext(), 0.3f);
}

TEST_F(AudioManagerTest, ReverseMusicTimeStopsAtTheStart)
{
    auto& manager = AudioManager::getInstance();
    const int music = manager.playAudio(tone(), false, -1);
    ASSERT_GE(music, 0);
    EXPECT_NEAR(manager.audioDuration(music), 2.0f, 0.001f);
    play(1.5f);
    // The tolerance of 0.02 is a little more than one frame (about 0.0167), so one step of
    // rounding in play() cannot fail the test.
    ASSERT_NEAR(manager.audioCurrentTime(music), 1.5f, 0.02f);

    manager.reverseMusicTime(music, 0.5f);
    EXPECT_NEAR(manager.audioCurrentTime(music), 1.0f, 0.02f);
    // Going back 5 seconds from 1.0 would give -4; the position is held at exactly 0 instead.
    // Playing on to 0.5 afterwards shows that the music was moved, not stopped.
    manager.reverseMusicTime(music, 5.0f);
    EXPECT_EQ(manager.audioCurrentTime(music), 0.0f);
    play(0.5f);
    EXPECT_NEAR(manager.audioCurrentTime(music), 0.5f, 0.02f);
}

} // namespace
