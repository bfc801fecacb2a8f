// The audio engine on the virtual sink with real mp3 files: exact durations, seeking, pause,
// mixing, finish callbacks and loops, damaged files, the decode hook and the effect cache.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <thread>

namespace {

using engine::AudioEngine;
using engine::AudioState;
using tests::SineTone;

// One output frame, about 23 microseconds. It is the tolerance for positions, so a test using it
// fails once a time drifts by more than a single frame.
constexpr double kFrame = 1.0 / 44100.0;

// Written once for the whole suite: encoding is the slow part.
const SineTone kTone{2.0, 440.0, 44100, 2, 0.5f};
const SineTone kLong{12.0, 440.0, 44100, 2, 0.5f}; // long enough to stream
// Half the output rate and one channel, so playing it takes both resampling and spreading one
// channel over two.
const SineTone kMono22k{1.5, 440.0, 22050, 1, 0.5f};
const SineTone kTone48k{2.0, 440.0, 48000, 2, 0.5f};
const SineTone kLong48k{11.0, 440.0, 48000, 2, 0.5f};

// The engine and the file utilities are singletons, so what a test changes in them would leak into
// the next one. SetUp and TearDown save and restore that state, while the encoded files are shared
// by the whole suite. Tests that rewrite a file therefore work on a copy under another name.
class AudioEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The directory must exist before the loop, because path() reads s_dir. A failed ASSERT
        // returns from this function at once, leaving the remaining files unwritten.
        s_dir = std::make_unique<tests::TempDir>();
        for (const auto& [name, tone] : files()) ASSERT_TRUE(tests::writeSineMp3(path(name), tone)) << name;
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    // The one table of names and tones. The suite setup encodes each entry and the duration test
    // plays each, so a new format added here is both written and checked.
    static const std::vector<std::pair<std::string, SineTone>>& files()
    {
        static const std::vector<std::pair<std::string, SineTone>> list = {{"tone.mp3", kTone},
                                                                           {"long.mp3", kLong},
                                                                           {"mono22k.mp3", kMono22k},
                                                                           {"tone48k.mp3", kTone48k},
                                                                           {"long48k.mp3", kLong48k}};
        return list;
    }
    static std::string path(const std::string& name) { return s_dir->path() + "/" + name; }
    static std::vector<unsigned char> bytesOf(const std::string& name)
    {
        return engine::FileUtils::getInstance().getDataFromFile(path(name));
    }

    void SetUp() override
    {
        m_savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        // Plays can then pass bare names such as "tone.mp3" and have them found in the suite's
        // directory.
        engine::FileUtils::getInstance().setSearchPaths({s_dir->path()});
        audio().useVirtualSink();
    }
    void TearDown() override
    {
        audio().stopAll();
        // A step of no length gives the engine a turn to act on the stops without moving time on.
        // It comes before the cache is emptied, so that no stopped voice is still waiting to be
        // handed back.
        audio().advance(0.0f);
        audio().stopRecording();
        audio().uncacheAll();
        engine::FileUtils::getInstance().setSearchPaths(m_savedPaths);
    }

    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    // Mixes `seconds` into a WAV file in frame-sized steps and reads it back.
    tests::WavData record(double seconds)
    {
        const double step = 1.0 / 60.0;
        const std::string file = m_out.path() + "/mix.wav";
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. On failure
        // the function carries on and still returns a WavData, perhaps an empty one, so callers
        // check the number of frames where it matters.
        EXPECT_TRUE(audio().startRecording(file));
        // The last step is cut to what remains, so the total is `seconds` whatever the step. The
        // 1e-9 margin stops rounding in t from adding a sliver of a step: 0.05 s is three steps,
        // not three and a tiny fourth.
        for (double t = 0; t < seconds - 1e-9; t += step)
            audio().advance(static_cast<float>(std::min<double>(step, seconds - t)));
        // Recording has to end before the file is read back. The next call writes to the same
        // name, which is why the samples are returned by value.
        audio().stopRecording();
        tests::WavData wav;
        EXPECT_TRUE(tests::readWav16(file, wav));
        return wav;
    }

    static inline std::unique_ptr<tests::TempDir> s_dir;
    tests::TempDir m_out;
    std::vector<std::string> m_savedPaths;
};

// Least-squares fit of A sin(wk + phase), w known, to the first 10 ms of the left channel.
struct SineFit {
    // The amplitude is never negative, as it comes from hypot, and the phase is in radians from
    // -pi to pi, as atan2 gives it.
    double amplitude, phase;
};
// A sin(wk + p) equals a sin(wk) + b cos(wk) with a = A cos p and b = A sin p. That is linear in a
// and b, so two normal equations solve it without any search. The recording must hold at least 441
// frames, and k * 2 picks the left sample of each interleaved pair.
SineFit fitSine(const tests::WavData& wav, double frequency)
{
    const double w = 2.0 * std::numbers::pi * frequency / wav.sampleRate;
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (size_t k = 0; k < 441; ++k) {
        const double s = std::sin(w * k), c = std::cos(w * k), x = wav.samples[k * 2];
        ss += s * s, cc += c * c, sc += s * c, xs += x * s, xc += x * c;
    }
    // Cramer's rule on the two equations. At 44100 Hz the 441 frames hold 4.4 cycles of 440 Hz,
    // not a whole number, so sine and cosine are not quite orthogonal and the cross term sc has to
    // stay in.
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
    return {std::hypot(a, b), std::atan2(b, a)};
}

// Angles a whole turn apart count as equal. The expected phases run to thousands of radians while
// the fitted one stays within pi, so a plain difference would mean nothing. For 6.2 and 0.1 the
// difference 6.1 folds to -0.18, giving 0.18.
double phaseDistance(double a, double b)
{
    const double d = std::remainder(a - b, 2.0 * std::numbers::pi);
    return std::fabs(d);
}

TEST_F(AudioEngineTest, DurationIsExactForEveryRateLayoutAndPath)
{
    for (const auto& [name, tone] : files()) {
        const int id = audio().play(name);
        ASSERT_NE(id, AudioEngine::kInvalidId) << name;
        // One millisecond is far less than an mp3 frame, which lasts about 26 ms at 44100 Hz. A
        // length rounded to whole frames, or one that counts the encoder's padding, would
        // generally miss it.
        EXPECT_NEAR(audio().getDuration(id), tone.seconds, 0.001) << name;
        EXPECT_EQ(audio().getState(id), AudioState::Playing);
    }
}

TEST_F(AudioEngineTest, SeekThenPlayStartsAtTheRightSample)
{
    struct Case {
        const char* file;
        SineTone tone;
        // Radians; one output frame at 440 Hz is 0.063. A resampled file starts on the nearest
        // source frame, up to half an output frame away.
        double tolerance;
    };
    for (const Case& c : {Case{"tone.mp3", kTone, 0.01}, Case{"long.mp3", kLong, 0.01}, Case{"tone48k.mp3", kTone48k, 0.05},
                          Case{"long48k.mp3", kLong48k, 0.05}, Case{"mono22k.mp3", kMono22k, 0.05}}) {
        SCOPED_TRACE(c.file);
        const int id = audio().play(c.file);
        ASSERT_NE(id, -1);
        // The seek comes before anything is mixed, so the first recorded frame must already be the
        // one sought.
        ASSERT_TRUE(audio().setCurrentTime(id, 1.234f));
        EXPECT_NEAR(audio().getCurrentTime(id), 1.234, kFrame);
        const auto wav = record(0.05);
        ASSERT_GE(wav.frames(), 2000u);
        const SineFit fit = fitSine(wav, c.tone.frequency);
        // The seek lands on the nearest output frame.
        const double start = std::round(1.234 * 44100) / 44100;
        // 1.234 s is frame 54419.4, which rounds to 54419. The 0.4 frame between them is 0.025
        // radians at 440 Hz, more than the 0.01 allowed for the 44100 Hz files, so the expected
        // phase has to use the rounded start.
        EXPECT_LT(phaseDistance(fit.phase, 2.0 * std::numbers::pi * c.tone.frequency * start), c.tolerance);
        EXPECT_NEAR(fit.amplitude, c.tone.amplitude, 0.03);
        // Both channels must match bit for bit, for the stereo files and for the mono one alike.
        for (size_t n = 0; n < wav.frames(); ++n) ASSERT_EQ(wav.samples[n * 2], wav.samples[n * 2 + 1]) << n;
        // Otherwise this voice would sound on in the next file's recording and spoil its fit.
        audio().stop(id);
    }
}

TEST_F(AudioEngineTest, CurrentTimeIsTheSumOfFrameTimesAndPauseHoldsIt)
{
    // Several of these steps are not whole frames: 0.013 s is 573.3, 0.021 s is 926.1 and 0.0071 s
    // is 313.11. Dropping the fractions would lose 0.51 frame per round of six, about 2.5 frames
    // over the 30 steps, which the one-frame tolerance catches. The remainder has to be carried
    // from step to step.
    const float steps[] = {1.0f / 60, 0.013f, 0.021f, 1.0f / 30, 0.0071f, 1.0f / 60};
    for (const char* file : {"tone.mp3", "long.mp3"}) {
        SCOPED_TRACE(file);
        const int id = audio().play(file);
        ASSERT_NE(id, -1);
        double sum = 0;
        for (int i = 0; i < 30; ++i) {
            const float dt = steps[i % 6];
            audio().advance(dt);
            sum += dt;
            ASSERT_NEAR(audio().getCurrentTime(id), sum, kFrame) << "step " << i;
        }
        audio().pause(id);
        EXPECT_EQ(audio().getState(id), AudioState::Paused);
        // Half a second passes here without being added to sum, so the check after it fails if a
        // paused voice moves at all.
        for (int i = 0; i < 30; ++i) audio().advance(1.0f / 60);
        EXPECT_NEAR(audio().getCurrentTime(id), sum, kFrame);
        audio().resume(id);
        EXPECT_EQ(audio().getState(id), AudioState::Playing);
        for (int i = 0; i < 12; ++i) {
            audio().advance(1.0f / 60);
            sum += 1.0f / 60;
        }
        EXPECT_NEAR(audio().getCurrentTime(id), sum, kFrame);
        audio().stop(id);
    }
}

TEST_F(AudioEngineTest, ReadingsCarryTheMixTimeAndHoldWhilePausedOrMoved)
{
    engine::Clock& clock = engine::Clock::getInstance();
    // A virtual clock moves only when told to, which makes the stamps below exact. Starting at
    // 1000 keeps a stamp from being mistaken for a position in the file.
    clock.useVirtual(1000.0);
    for (const char* file : {"tone.mp3", "long.mp3"}) {
        SCOPED_TRACE(file);
        const int id = audio().play(file);
        // Not mixed yet: it holds at its start.
        auto reading = audio().getPlaybackReading(id);
        ASSERT_TRUE(reading);
        EXPECT_FALSE(reading->playing);
        EXPECT_EQ(reading->position, 0.0);
        for (int i = 0; i < 3; ++i) {
            // The clock moves before the mix, so the mix covers the frame that has just passed and
            // its start lies 1/60 s behind the clock. After three frames the reading is 2/60 s at
            // that stamp, which means 3/60 s now.
            clock.advanceFrame(1.0 / 60);
            audio().advance(1.0f / 60);
        }
        // Stamped where the last mix began: heard now at its end.
        reading = audio().getPlaybackReading(id);
        ASSERT_TRUE(reading);
        EXPECT_TRUE(reading->playing);
        EXPECT_NEAR(reading->position, 2.0 / 60, kFrame);
        EXPECT_NEAR(reading->stamp, clock.monotonic() - 1.0 / 60, 1e-9);
        // Paused on the main thread: held at once, before the mixer has heard of it.
        audio().pause(id);
        EXPECT_FALSE(audio().getPlaybackReading(id)->playing);
        clock.advanceFrame(0.5);
        audio().advance(0.5f);
        reading = audio().getPlaybackReading(id);
        EXPECT_FALSE(reading->playing);
        // The position is 3/60 s, the end of the last mix before the pause. The half second that
        // passed since has added nothing.
        EXPECT_NEAR(reading->position, 0.05, kFrame);
        // A move the mixer has not made yet answers where it goes.
        audio().setCurrentTime(id, 0.02f);
        audio().resume(id);
        reading = audio().getPlaybackReading(id);
        EXPECT_FALSE(reading->playing);
        EXPECT_NEAR(reading->position, 0.02, kFrame);
        clock.advanceFrame(0.1);
        audio().advance(0.1f);
        reading = audio().getPlaybackReading(id);
        EXPECT_TRUE(reading->playing);
        // A reading is turned into the present position by adding the time since its stamp. The
        // voice went on from 0.02 s and 0.1 s was mixed, hence 0.12.
        EXPECT_NEAR(reading->position + (clock.monotonic() - reading->stamp), 0.12, kFrame);
        audio().stop(id);
        EXPECT_FALSE(audio().getPlaybackReading(id));
    }
    EXPECT_FALSE(audio().getPlaybackReading(-1));
    // TearDown does not touch the clock, so the test returns it to real time for whatever runs
    // next.
    clock.useReal();
}

TEST_F(AudioEngineTest, SeekWhilePausedTakesEffectOnResume)
{
    // After a miss the game pauses the music, moves it back, and resumes it later.
    for (const char* file : {"tone.mp3", "long.mp3"}) {
        SCOPED_TRACE(file);
        const int id = audio().play(file);
        audio().advance(0.8f);
        audio().pause(id);
        audio().advance(0.1f);
        // Back from 0.8 s to 0.5 s. The 0.1 s and 0.5 s advanced while paused must not count,
        // before the move or after it.
        ASSERT_TRUE(audio().setCurrentTime(id, audio().getCurrentTime(id) - 0.3f));
        audio().advance(0.5f);
        EXPECT_NEAR(audio().getCurrentTime(id), 0.5, kFrame);
        audio().resume(id);
        const auto wav = record(0.05);
        const SineFit fit = fitSine(wav, 440.0);
        // The sound itself is checked as well as the reported time. At 0.5 s a 440 Hz tone has
        // made 220 whole cycles, so the recording should begin at phase zero.
        EXPECT_LT(phaseDistance(fit.phase, 2.0 * std::numbers::pi * 440.0 * 0.5), 0.01);
        EXPECT_NEAR(audio().getCurrentTime(id), 0.55, kFrame);
        audio().stop(id);
    }
}

TEST_F(AudioEngineTest, TwoVoicesMixAsTheirSum)
{
    audio().play("tone.mp3");
    const auto one = record(0.1);
    audio().stopAll();
    audio().play("tone.mp3");
    // Both voices start before the next mix, so they run in step and each sample of the mix is
    // twice that of a single voice.
    audio().play("tone.mp3");
    const auto two = record(0.1);
    ASSERT_EQ(one.frames(), two.frames());
    // Below the limiter's knee the mix is a plain sum.
    for (size_t i = 0; i < one.samples.size(); ++i) {
        // Each tone peaks near 0.5, so the doubled wave reaches about 1.0 and its crests enter the
        // limiter. Those samples are skipped, and the slopes between them are compared. The 1e-4
        // tolerance leaves room for 16-bit rounding, where one step is about 3e-5.
        if (std::fabs(2 * one.samples[i]) >= 0.75f) continue;
        ASSERT_NEAR(two.samples[i], 2 * one.samples[i], 1e-4) << i;
    }
}

TEST_F(AudioEngineTest, FinishCallbackArrivesOnceAndLoopsWrapInstead)
{
    struct Case {
        const char* file;
        double seconds;
    };
    for (const Case& c : {Case{"tone.mp3", kTone.seconds}, Case{"long.mp3", kLong.seconds}}) {
        SCOPED_TRACE(c.file);
        int calls = 0;
        const int once = audio().play(c.file);
        audio().setFinishCallback(once, [&](int id, const std::string& path) {
            ++calls;
            EXPECT_EQ(id, once);
            EXPECT_EQ(path, c.file);
        });
        const int looping = audio().play(c.file, true);
        int loopCalls = 0;
        audio().setFinishCallback(looping, [&](int, const std::string&) { ++loopCalls; });

        double t = 0;
        // Stops at most 0.05 s short of the end, so a callback up to here would be early. The six
        // steps that follow add 0.1 s and carry the voice past its end.
        while (t < c.seconds - 0.05) {
            audio().advance(1.0f / 60);
            t += 1.0f / 60;
        }
        EXPECT_EQ(calls, 0);
        for (int i = 0; i < 6; ++i) audio().advance(1.0f / 60), t += 1.0f / 60;
        EXPECT_EQ(calls, 1);
        // By the time the callback has run the id is no longer valid, and a query on it answers
        // zero.
        EXPECT_EQ(audio().getState(once), AudioState::Invalid);
        EXPECT_EQ(audio().getCurrentTime(once), 0.0f);

        for (int i = 0; i < 30; ++i) audio().advance(1.0f / 60), t += 1.0f / 60;
        EXPECT_EQ(loopCalls, 0);
        EXPECT_EQ(audio().getState(looping), AudioState::Playing);
        // The looping voice started together with the other one, so its position is all the time
        // mixed less one full pass. A loop that left a gap at the seam or cut the end would show
        // up as an offset here.
        EXPECT_NEAR(audio().getCurrentTime(looping), t - c.seconds, 0.002);
        audio().stop(looping);
        // Stopping a voice is not finishing it, so a further step must bring no callback. The
        // lambdas hold references to locals of this loop body, so none may run after it.
        audio().advance(0.1f);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(loopCalls, 0);
    }
}

TEST_F(AudioEngineTest, StopAndStopAllFreeEveryIdAndVoice)
{
    // Rounds of the most voices at once: any voice not given back would leave the next round short.
    bool calledBack = false;
    for (int round = 0; round < 3; ++round) {
        std::vector<int> ids;
        for (size_t i = 0; i < engine::AudioMixer::kMaxVoices; ++i) {
            // Every sixteenth voice plays the long file, which is streamed, and every second one
            // loops, so both kinds of playback are given back in looping form too.
            const int id = audio().play(i % 16 == 0 ? "long.mp3" : "tone.mp3", i % 2 == 0);
            ASSERT_NE(id, -1) << "round " << round << " voice " << i;
            audio().setFinishCallback(id, [&](int, const std::string&) { calledBack = true; });
            ids.push_back(id);
        }
        audio().advance(0.1f);
        // The middle round stops the voices one by one and the others all at once, so both ways
        // must free them for the round after.
        if (round == 1) {
            for (int id : ids) audio().stop(id);
        } else {
            audio().stopAll();
        }
        // No advance comes between the stop and these checks: an id has to be dead at once on the
        // calling side, even before the mixer has let go of its voice.
        for (int id : ids) {
            EXPECT_EQ(audio().getState(id), AudioState::Invalid);
            EXPECT_EQ(audio().getCurrentTime(id), 0.0f);
            EXPECT_EQ(audio().getDuration(id), 0.0f);
            EXPECT_FALSE(audio().setCurrentTime(id, 0.5f));
        }
        // Lets the stopped voices be handed back before the next round asks for the full number
        // again.
        audio().advance(0.0f);
    }
    // Three seconds is longer than the 2 s tone, so a voice that had survived its stop without
    // looping would finish in this time and set the flag.
    audio().advance(3.0f);
    EXPECT_FALSE(calledBack);
}

TEST_F(AudioEngineTest, DamagedOrMissingFilesGiveMinusOneOrPlayWhatDecodes)
{
    const auto tone = bytesOf("tone.mp3");
    const auto longBytes = bytesOf("long.mp3");
    // A fixed seed gives the same damaged bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<unsigned char> garbage(20000);
    for (auto& b : garbage) b = static_cast<unsigned char>(random());
    std::vector<unsigned char> junkMiddle = tone;
    for (size_t i = tone.size() / 3; i < tone.size() / 2; ++i) junkMiddle[i] = static_cast<unsigned char>(random());
    const std::string text = "this is not an mp3 file\n";

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        // When false, either outcome is accepted, since random bytes may happen to hold something
        // that decodes. A file that does start must still finish.
        bool mustPlay;
    };
    const Case cases[] = {
        {"empty.mp3", {}, false},
        {"text.mp3", {text.begin(), text.end()}, false},
        {"garbage.mp3", garbage, false},
        {"half-tone.mp3", {tone.begin(), tone.begin() + tone.size() / 2}, true},
        {"cut-long.mp3", {longBytes.begin(), longBytes.begin() + longBytes.size() * 9 / 10}, true},
        {"junk-middle.mp3", junkMiddle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tests::writeBytes(path(c.name), c.bytes));
        const int id = audio().play(c.name);
        if (c.mustPlay) {
            ASSERT_NE(id, -1);
        }
        if (id == -1) continue;
        bool finished = false;
        audio().setFinishCallback(id, [&](int, const std::string&) { finished = true; });
        // The limit of 13 s lies beyond the longest file, so the loop ends even if the callback
        // never comes, and the check below then reports it.
        for (int i = 0; i < 60 * 13 && !finished; ++i) audio().advance(1.0f / 60);
        EXPECT_TRUE(finished);
    }

    // Reports are remembered for the life of the process, so each run needs a name of its own.
    static int run = 0;
    const std::string missing = "missing-" + std::to_string(++run) + ".mp3";
    int lines = 0;
    // Counts only lines that name one of the two files, so other log output does not disturb the
    // result. The observer refers to locals and is removed before they go out of scope.
    engine::Log::setObserver([&](engine::LogLevel, const std::string& line) {
        if (line.find(missing) != std::string::npos || line.find("text.mp3") != std::string::npos) ++lines;
    });
    EXPECT_EQ(audio().play(missing), -1);
    EXPECT_EQ(audio().play(missing), -1);
    EXPECT_FALSE(audio().preload(missing));
    EXPECT_EQ(audio().play("text.mp3"), -1);
    engine::Log::setObserver(nullptr);
    EXPECT_EQ(lines, 1); // text.mp3 was already reported above
}

TEST_F(AudioEngineTest, FilesAreReadThroughTheDecodeHook)
{
    auto bytes = bytesOf("tone.mp3");
    // XOR with the same byte twice gives the original back, so the hook below restores exactly
    // what is scrambled here. The key reaches it through the extension's registration.
    for (auto& b : bytes) b ^= 0x5A;
    ASSERT_TRUE(tests::writeBytes(path("hooked.mp3"), bytes));
    auto& files = engine::FileUtils::getInstance();
    files.setDecodeFunc([](const std::string&, unsigned char* data, std::size_t* count, int key) {
        for (std::size_t i = 0; i < *count; ++i) data[i] ^= static_cast<unsigned char>(key);
    });
    files.registerDecodeExtension("mp3", 0x5A);
    const int id = audio().play("hooked.mp3");
    // Cleared before the first ASSERT, which could return early and leave the hook in place for
    // every later mp3.
    files.clearDecodeHook();
    ASSERT_NE(id, -1);
    EXPECT_NEAR(audio().getDuration(id), kTone.seconds, 0.001);
}

TEST_F(AudioEngineTest, PreloadedEffectsAreSharedAndStillPlayAfterTheFileGoes)
{
    ASSERT_TRUE(tests::writeBytes(path("blip.mp3"), bytesOf("tone.mp3")));
    ASSERT_TRUE(tests::writeBytes(path("song.mp3"), bytesOf("long.mp3")));
    ASSERT_TRUE(audio().preload("blip.mp3"));
    ASSERT_TRUE(audio().preload("song.mp3"));
    // Rewritten files prove plays come from the caches, not from disk.
    ASSERT_TRUE(tests::writeBytes(path("blip.mp3"), {1, 2, 3}));
    ASSERT_TRUE(tests::writeBytes(path("song.mp3"), {1, 2, 3}));
    const int a = audio().play("blip.mp3");
    const int b = audio().play("blip.mp3");
    const int song = audio().play("song.mp3");
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    ASSERT_NE(song, -1);
    EXPECT_NE(a, b);
    EXPECT_NEAR(audio().getDuration(song), kLong.seconds, 0.001);
    audio().uncacheAll();
    // With the caches emptied the play has to go to disk, where it finds the three bytes written
    // above. This also confirms that the earlier plays did not read the file.
    EXPECT_EQ(audio().play("blip.mp3"), -1);
}

TEST_F(AudioEngineTest, DeviceThatCannotOpenLeavesTheVirtualSinkWorking)
{
    int warnings = 0;
    engine::Log::setObserver([&](engine::LogLevel level, const std::string&) {
        if (level == engine::LogLevel::Warning) ++warnings;
    });
    // SDL reads its driver's name from the environment when audio is opened. The variable is
    // removed straight afterwards so that later tests are not affected.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const bool opened = audio().useDeviceSink();
    unsetenv("SDL_AUDIODRIVER");
    engine::Log::setObserver(nullptr);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(audio().isUsingDevice());
    EXPECT_GT(warnings, 0);
    const int id = audio().play("tone.mp3");
    // Advancing by hand still moves the voice, so the failed attempt has left the engine on the
    // virtual sink.
    audio().advance(0.25f);
    EXPECT_NEAR(audio().getCurrentTime(id), 0.25, kFrame);
}

TEST_F(AudioEngineTest, DeviceSinkPlaysInRealTimeOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const bool opened = audio().useDeviceSink();
    unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(audio().isUsingDevice());
    EXPECT_GT(audio().getOutputLatency(), 0.0f);
    EXPECT_LT(audio().getOutputLatency(), 0.05f);

    int finished = 0;
    const int effect = audio().play("tone.mp3");
    const int music = audio().play("long.mp3");
    ASSERT_NE(effect, -1);
    ASSERT_NE(music, -1);
    // Both voices are moved to 0.2 s before their ends, 1.8 of 2 s and 11.8 of 12 s, as this test
    // has to wait in real time.
    audio().setCurrentTime(effect, 1.8f);
    audio().setCurrentTime(music, 11.8f);
    audio().setFinishCallback(effect, [&](int, const std::string&) { ++finished; });
    audio().setFinishCallback(music, [&](int, const std::string&) { ++finished; });
    // The device's own thread stamps each buffer on the steady clock.
    const auto waitUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    // The device needs a moment to ask for its first buffer, and until then the reading is not
    // playing. The wait is bounded, so a silent device fails the check below instead of hanging
    // the test.
    while (!audio().getPlaybackReading(music)->playing && std::chrono::steady_clock::now() < waitUntil)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto reading = audio().getPlaybackReading(music);
    ASSERT_TRUE(reading && reading->playing);
    EXPECT_NEAR(reading->stamp, engine::Clock::steadySeconds(), 0.1);
    EXPECT_GE(reading->position, 11.8);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (finished < 2 && std::chrono::steady_clock::now() < deadline) {
        // Nothing calls advance here, so the test pumps the main-thread queue itself, as a running
        // game would, for the finish callbacks to arrive.
        engine::MainThreadQueue::getInstance().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(finished, 2);
    // Back to the virtual sink, which has no device buffer and so reports no latency.
    audio().useVirtualSink();
    EXPECT_FALSE(audio().isUsingDevice());
    EXPECT_EQ(audio().getOutputLatency(), 0.0f);
}

} // namespace
