// Audio engine costs: mixing many voices, the memory a streamed song keeps, stretching a
// practice run's song, starting a cached effect. Sounds are sines encoded at start-up with the tests' mp3 helper.
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using engine::AudioEngine;

const tests::TempDir& folder()
{
    static const tests::TempDir dir;
    return dir;
}

// Encodes once per process; a 3-minute song takes a moment.
const std::string& sound(const std::string& name, double seconds)
{
    static std::map<std::string, std::string> made;
    auto it = made.find(name);
    if (it == made.end()) {
        engine::FileUtils::getInstance().setSearchPaths({folder().path()});
        tests::writeSineMp3(folder().path() + "/" + name, {seconds, 440.0, 44100, 2, 0.3f, 128});
        it = made.emplace(name, name).first;
    }
    return it->second;
}

double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void reset(AudioEngine& audio)
{
    audio.stopAll();
    audio.advance(0.0f);
    audio.uncacheAll();
}

// One second of audio with 32 cached effects playing at once; the goal is under 2 % of a core.
void BM_Mix32VoicesForOneSecond(benchmark::State& state)
{
    auto& audio = AudioEngine::getInstance();
    audio.useVirtualSink();
    const std::string& effect = sound("effect.mp3", 2.0);
    for (int i = 0; i < 32; ++i) audio.play(effect, true, 0.1f);
    audio.advance(0.1f);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) audio.advance(1.0f);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["core_percent"] = 100.0 * seconds / static_cast<double>(state.iterations());
    reset(audio);
}
BENCHMARK(BM_Mix32VoicesForOneSecond)->Unit(benchmark::kMillisecond);

// Plays a 3-minute song to the end at 60 frames per second; the goal is under 8 MiB resident.
void BM_StreamThreeMinuteSong(benchmark::State& state)
{
    auto& audio = AudioEngine::getInstance();
    audio.useVirtualSink();
    const std::string& song = sound("song.mp3", 180.0);
    double peak = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = residentMiB();
        const int id = audio.play(song);
        bool done = false;
        audio.setFinishCallback(id, [&](int, const std::string&) { done = true; });
        // done is set by the finish callback, inside advance.
        for (int frame = 0; id != -1; ++frame) {
            if (done) break;
            audio.advance(1.0f / 60.0f);
            if (frame % 60 == 0) peak = std::max(peak, residentMiB() - before);
        }
    }
    state.counters["rss_MiB"] = peak;
    reset(audio);
}
BENCHMARK(BM_StreamThreeMinuteSong)->Unit(benchmark::kMillisecond)->Iterations(1);

// One second of a song mixed at half speed, time-stretched with its pitch kept: what the feeder
// thread spends on a practice run's music; the goal is under 5 % of a core (50 ms).
void BM_StretchOneSecondAtHalfSpeed(benchmark::State& state)
{
    auto& audio = AudioEngine::getInstance();
    audio.useVirtualSink();
    const std::string& song = sound("song.mp3", 180.0);
    // Looping, so that no pass runs past its end into silence.
    const int id = audio.play(song, true, 1.0f, 0.5f);
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) audio.advance(1.0f / 60.0f);
    }
    audio.stop(id);
    reset(audio);
}
BENCHMARK(BM_StretchOneSecondAtHalfSpeed)->Unit(benchmark::kMillisecond);

// play() of a stretched song with its seek, on the main thread: the frame it starts in; the goal
// is under 2 ms.
void BM_StartStretchedSong(benchmark::State& state)
{
    auto& audio = AudioEngine::getInstance();
    audio.useVirtualSink();
    const std::string& song = sound("song.mp3", 180.0);
    audio.preload(song);
    for (auto _ : state) {
        const int id = audio.play(song, false, 1.0f, 0.5f);
        audio.setCurrentTime(id, 90.0f);
        state.PauseTiming();
        audio.stop(id);
        audio.advance(0.0f);
        state.ResumeTiming();
    }
    reset(audio);
}
BENCHMARK(BM_StartStretchedSong)->Unit(benchmark::kMicrosecond);

// play() of an effect already in the cache (with its stop); the goal is under 50 us.
void BM_StartCachedEffect(benchmark::State& state)
{
    auto& audio = AudioEngine::getInstance();
    audio.useVirtualSink();
    const std::string& effect = sound("click.mp3", 0.3);
    audio.preload(effect);
    int started = 0;
    for (auto _ : state) {
        audio.stop(audio.play(effect));
        // Stopped voices go back at the next mix; without one the voice limit would be reached.
        if (++started % 64 == 0) {
            state.PauseTiming();
            audio.advance(0.0f);
            state.ResumeTiming();
        }
    }
    reset(audio);
}
BENCHMARK(BM_StartCachedEffect)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
