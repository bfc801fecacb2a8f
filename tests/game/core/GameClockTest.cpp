// The run's clock against readings as the virtual sink and a real device give them: it waits
// for the music, follows it, never goes back, catches up after a stall, waits out a music
// that stalled, and runs on its own without music.
#include "game/core/GameClock.h"

#include "tests/support/SimulatedSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace {

using engine::PlaybackReading;
using melodrift::GameClock;

constexpr double kFrame = 1.0 / 60;

PlaybackReading playing(double position, double stamp) { return {position, stamp, true}; }
PlaybackReading held(double position) { return {position, 0.0, false}; }

TEST(GameClock, WaitsForTheMusicThenReadsItExactlyOnTheVirtualSink)
{
    GameClock clock;
    clock.reset();
    clock.start(10.0);
    // The frame of the tap: the music is queued, not mixed.
    clock.update(10.0, held(0.0));
    EXPECT_EQ(clock.getTime(), 0.0);
    EXPECT_EQ(clock.timeAt(10.01), 0.0);
    // Each later frame mixes one frame of music, stamped where that mix began.
    for (int i = 1; i <= 600; ++i) {
        const double now = 10.0 + i * kFrame;
        clock.update(now, playing((i - 1) * kFrame, now - kFrame));
        ASSERT_NEAR(clock.getTime(), i * kFrame, 1e-9) << i;
    }
    // Between frames an event reads the time it happened.
    EXPECT_NEAR(clock.timeAt(20.0 + kFrame * 0.5), 10.0 + kFrame * 0.5, 1e-9);
    EXPECT_NEAR(clock.monotonicAt(10.5), 20.5, 1e-9);
}

TEST(GameClock, WithoutMusicItRunsOnTheMonotonicClockAndHoldsWhenStopped)
{
    GameClock clock;
    clock.reset();
    clock.start(5.0);
    for (int i = 1; i <= 60; ++i) clock.update(5.0 + i * kFrame, std::nullopt);
    EXPECT_NEAR(clock.getTime(), 1.0, 1e-9);
    clock.stop();
    clock.update(9.0, std::nullopt);
    EXPECT_NEAR(clock.getTime(), 1.0, 1e-9);
    EXPECT_NEAR(clock.timeAt(9.5), 1.0, 1e-9);
    // A miss winds it back; it runs on from there at the next start.
    clock.rewind(0.25);
    clock.start(10.0);
    clock.update(10.5, std::nullopt);
    EXPECT_NEAR(clock.getTime(), 1.25, 1e-9);
}

TEST(GameClock, MusicThatDoesNotStartIsWaitedForOnlyAMoment)
{
    // Just below the limit it still waits; at the limit it goes on without the music.
    for (const auto& [waited, moves] :
         {std::pair{GameClock::kWaitLimit - 0.001, false}, std::pair{GameClock::kWaitLimit, true}}) {
        GameClock clock;
        clock.reset();
        clock.start(1.0);
        clock.update(1.0 + waited, held(0.0));
        EXPECT_EQ(clock.getTime() > 0.0, moves) << waited;
    }
}

TEST(GameClock, ResumedMusicIsWaitedForWhereTheRunStands)
{
    GameClock clock;
    clock.reset(2.0);
    clock.start(50.0);
    // Heard behind the run (its buffer still ahead): hold; once it is there, follow.
    clock.update(50.0 + kFrame, playing(1.9, 50.0 + kFrame));
    EXPECT_EQ(clock.getTime(), 2.0);
    clock.update(50.0 + 2 * kFrame, playing(2.0, 50.0 + 2 * kFrame));
    EXPECT_NEAR(clock.getTime(), 2.0, 1e-9);
    clock.update(50.0 + 3 * kFrame, playing(2.0, 50.0 + 2 * kFrame));
    EXPECT_NEAR(clock.getTime(), 2.0 + kFrame, 1e-9);
}

TEST(GameClock, StraysAreSteeredSmoothlyJumpsAheadAreTakenAndNothingGoesBack)
{
    struct Case {
        const char* what;
        // Where the music goes against the clock at one frame, and the least and most the clock
        // may move in that frame.
        double musicShift;
        double least;
        double most;
    };
    const Case cases[] = {
        {"a little ahead: steered", 0.01, kFrame + 1e-4, kFrame + 0.01},
        {"a little behind: slowed, never back", -0.01, 0.0, kFrame - 1e-4},
        {"far ahead (a stall): caught up at once", 0.5, kFrame + 0.5 - 1e-9, kFrame + 0.5 + 1e-9},
        {"far behind (the music stalled): waits", -0.5, 0.0, 1e-12},
    };
    for (const Case& c : cases) {
        GameClock clock;
        clock.reset();
        clock.start(0.0);
        double now = 0.0;
        for (int i = 0; i < 120; ++i) {
            now += kFrame;
            clock.update(now, playing(now - kFrame, now - kFrame));
        }
        const double before = clock.getTime();
        now += kFrame;
        clock.update(now, playing(now - kFrame + c.musicShift, now - kFrame));
        const double moved = clock.getTime() - before;
        EXPECT_GE(moved, c.least) << c.what;
        EXPECT_LE(moved, c.most) << c.what;
    }
}

TEST(GameClock, FollowsADeviceThatRunsFastWithJitteredFramesWithinAMillisecond)
{
    for (const double rateError : {0.001, 0.04, -0.04}) {
        SCOPED_TRACE(rateError);
        tests::SimulatedSink sink({rateError, 512, 0.0005, 3, 100.0});
        GameClock clock;
        clock.reset();
        clock.setHeardDelay(sink.latency());
        double now = 99.98;
        clock.start(now);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> frame(0.008, 0.025);
        double last = 0.0;
        while (now < 130.0) {
            now += frame(random);
            const PlaybackReading reading = sink.readingAt(now);
            clock.update(now, reading.playing ? std::optional(reading) : std::optional(held(0.0)));
            ASSERT_GE(clock.getTime(), last);
            last = clock.getTime();
        }
        EXPECT_NEAR(clock.getTime(), sink.heardAt(now), 0.001);
        EXPECT_NEAR(clock.getRate(), 1.0 + rateError, 0.0005);
    }
}

// A practice run's music, stretched: the device's readings in the file's seconds, half of them
// a second; the clock told that pace follows it as closely as full-speed music.
TEST(GameClock, FollowsStretchedMusicAtThePaceItIsToldOf)
{
    for (const double pace : {0.5, 0.75}) {
        SCOPED_TRACE(pace);
        tests::SimulatedSink sink({0.0, 512, 0.0005, 5, 100.0});
        GameClock clock;
        clock.setPace(pace);
        clock.reset(-1.0);
        clock.setHeardDelay(sink.latency());
        // The lead-in runs alone until the music starts at the song's start.
        double now = 100.0 - 1.0 / pace;
        clock.start(now);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> frame(0.008, 0.025);
        while (now < 130.0) {
            now += frame(random);
            PlaybackReading reading = sink.readingAt(now);
            reading.position *= pace;
            reading.rate = pace;
            clock.update(now, now < 100.0 - sink.latency() ? std::nullopt : std::optional(reading.playing ? reading : held(0.0)));
        }
        EXPECT_NEAR(clock.getTime(), sink.heardAt(now) * pace, 0.001);
        EXPECT_NEAR(clock.getRate(), pace, 0.0005);
    }
}

} // namespace
