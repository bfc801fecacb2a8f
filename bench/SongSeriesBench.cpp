// Resident memory over a session of songs in a row, autoplayed headless and replayed from the
// result screen: a scene or texture that is never freed shows as growth song after song.
// Goal: from the second result screen to the sixth, under 4 MiB in all.
#include "desktop/DesktopRunner.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/core/GDataManager.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSongs = 6;

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Each result screen settles, loses the pop-ups a run may bring (the reward box and the rating
// request close at their corners; elsewhere the taps land on nothing), and replays.
std::string replayScript()
{
    std::string script = "wait-scene GameScene 20\n";
    for (int i = 0; i < kSongs; ++i) {
        script += "wait-scene GameRewardScene 600\nframes 200\ntap 650 1245\nframes 60\ntap 637 1037\nframes 90\n";
        script += i + 1 < kSongs ? "tap-node ImgBtn_Replay\nwait-scene GameScene 30\n" : "quit\n";
    }
    return script;
}

void BM_SongsInARowKeepTheirMemory(benchmark::State& state)
{
    for (auto _ : state) {
        tests::TempDir dir;
        auto& files = engine::FileUtils::getInstance();
        files.createDirectory(dir.path() + "/data");
        files.writeStringToFile("{\"novice_step\": 2}", dir.path() + "/data/preferences.json");
        files.writeStringToFile(replayScript(), dir.path() + "/script.txt");
        desktop::CommandLine options;
        options.headless = true;
        options.autoplay = true;
        options.playSong = 1;
        options.ads = "none";
        options.contentDir = MELODRIFT_CONTENT_DIR;
        options.dataDir = dir.path() + "/data";
        options.scriptFile = dir.path() + "/script.txt";
        options.now = 1798761600.0;
        melodrift::GDataManager::getInstance().init();

        // Sampled once each result screen has been up for a second.
        std::vector<long> samples;
        int rewardFrames = 0;
        desktop::DesktopRunner runner(options);
        melodrift::AppDelegate app;
        if (runner.setUp() || !runner.launch()) {
            state.SkipWithError("the game did not launch");
            break;
        }
        engine::Director::getInstance().addFrameListener([&](float) {
            const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
            rewardFrames = scene && scene->getClassName() == "GameRewardScene" ? rewardFrames + 1 : 0;
            if (rewardFrames == 60) samples.push_back(residentKiB());
        });
        if (runner.run() != 0 || samples.size() != kSongs) {
            state.SkipWithError("the songs did not all reach their result screen");
            break;
        }
        for (int i = 0; i < kSongs; ++i)
            state.counters["KiB after song " + std::to_string(i + 1)] = static_cast<double>(samples[i]);
        state.counters["KiB grown from song 2"] = static_cast<double>(samples.back() - samples[1]);
    }
}
BENCHMARK(BM_SongsInARowKeepTheirMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
