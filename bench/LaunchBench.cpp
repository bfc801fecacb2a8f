// Start-up as a player meets it: the program launched headless on a fresh writable folder, the
// loading screen's frames, until the song list has flown in and takes touches. Goal: under
// 1.5 s of wall time.
#include "desktop/DesktopRunner.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/AppDelegate.h"
#include "game/core/GDataManager.h"
#include "game/menus/MainScene.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

namespace {

// Loading screen to the list; the list lets go of touches once its rows have entered.
bool listIsInteractive()
{
    auto* scene = dynamic_cast<melodrift::MainScene*>(engine::Director::getInstance().getRunningScene());
    return scene && scene->getTableView() && scene->getTableView()->isTouchEnabled();
}

void BM_LaunchToInteractiveSongList(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        tests::TempDir dir;
        auto& files = engine::FileUtils::getInstance();
        files.createDirectory(dir.path() + "/data");
        files.writeStringToFile("{\"novice_step\": 2}", dir.path() + "/data/preferences.json");
        files.writeStringToFile("wait-scene MainScene 5\n", dir.path() + "/script.txt");
        desktop::CommandLine options;
        options.headless = true;
        options.contentDir = MELODRIFT_CONTENT_DIR;
        options.dataDir = dir.path() + "/data";
        options.scriptFile = dir.path() + "/script.txt";
        options.now = 1798761600.0;
        melodrift::GDataManager::getInstance().init();
        state.ResumeTiming();

        unsigned frames = 0;
        {
            desktop::DesktopRunner runner(options);
            melodrift::AppDelegate app;
            if (runner.setUp() || !runner.launch() || runner.run() != 0) {
                state.SkipWithError("the game did not reach the song list");
                break;
            }
            for (; !listIsInteractive() && frames < 120; ++frames)
                engine::Director::getInstance().mainLoop(desktop::DesktopRunner::kHeadlessFrameTime);
            state.PauseTiming();
        }
        state.counters["frames after arrival"] = frames;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToInteractiveSongList)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
