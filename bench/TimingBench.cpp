// How closely the run's clock keeps to the music as heard: a 3-minute song on a sound device
// whose clock runs 0.1 % or 4 % off the monotonic clock, read by frames that jitter between 8 and
// 25 ms and stall now and then for up to 300 ms. Two figures, in milliseconds (goal: under 1):
// field_ms, how far the field's time is from the music at the song's end (× speed, its distance),
// and tap_ms, the worst error of a tap's judged time against the music at its own time stamp.
#include "game/core/GameClock.h"
#include "tests/support/SimulatedSink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

namespace {

constexpr double kSongSeconds = 180.0;
constexpr double kStart = 100.0;

struct Outcome {
    double fieldMs = 0.0;
    double worstTapMs = 0.0;
};

Outcome playSong(double rateError, uint32_t seed)
{
    tests::SimulatedSink sink({rateError, 512, 0.0005, seed, kStart});
    melodrift::GameClock clock;
    clock.reset();
    clock.setHeardDelay(sink.latency());
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> frame(0.008, 0.025);
    std::uniform_real_distribution<double> stall(0.1, 0.3);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    // The start tap, a moment before the device has mixed anything.
    double now = kStart - 0.02;
    clock.start(now);
    Outcome out;
    int frames = 0;
    while (sink.heardAt(now) < kSongSeconds) {
        // One frame in 600 (about every 10 s) stalls.
        const double dt = ++frames % 600 == 0 ? stall(random) : frame(random);
        // A tap somewhere in the frame, judged before the clock reads the frame's music; the
        // first two seconds belong to the start.
        const double tap = now + dt * within(random);
        now += dt;
        const engine::PlaybackReading reading = sink.readingAt(now);
        const std::optional<engine::PlaybackReading> heard =
            reading.playing ? std::optional(reading) : std::optional(engine::PlaybackReading{});
        if (sink.heardAt(tap) > 2.0)
            out.worstTapMs = std::max(out.worstTapMs, std::fabs(clock.timeAt(tap) - sink.heardAt(tap)) * 1000.0);
        clock.update(now, heard);
    }
    out.fieldMs = std::fabs(clock.getTime() - sink.heardAt(now)) * 1000.0;
    return out;
}

void BM_ClockAgainstADriftingDevice(benchmark::State& state)
{
    const double rateError = static_cast<double>(state.range(0)) / 10000.0;
    Outcome worst;
    uint32_t seed = 1;
    for (auto _ : state) {
        const Outcome o = playSong(rateError, seed++);
        worst.fieldMs = std::max(worst.fieldMs, o.fieldMs);
        worst.worstTapMs = std::max(worst.worstTapMs, o.worstTapMs);
        benchmark::DoNotOptimize(worst);
    }
    state.counters["field_ms"] = worst.fieldMs;
    state.counters["tap_ms"] = worst.worstTapMs;
}

// In ten-thousandths: 0.1 % and 4 % fast and slow.
BENCHMARK(BM_ClockAgainstADriftingDevice)->Arg(10)->Arg(-10)->Arg(400)->Arg(-400)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
