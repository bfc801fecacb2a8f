// The song list scrolling, as the player sees it: the game launched headless in-process on the
// build's content, the list drawn offscreen at 720 x 1280 by SDL's software renderer while it
// scrolls 20 points a frame through 120 positions; and the same frames' copies done straight
// through SDL on the same renderer and pictures. Goal: the list at most 1.3 times the bare
// copies, and under 8 ms a frame.
#include "bench/BareCopies.h"
#include "desktop/DesktopRunner.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/app/AppDelegate.h"
#include "game/core/GDataManager.h"
#include "game/menus/MainScene.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kPositions = 120;
constexpr float kStep = 20.f;

// One launch for both benchmarks, so they draw the same list on the same renderer. Never torn
// down, like the engine's singletons.
class ListSession {
public:
    static ListSession& get()
    {
        static ListSession* session = new ListSession();
        return *session;
    }
    bool ready() const { return m_table != nullptr; }
    const bench::BareCopies& bare() const { return m_bare; }

    // Scrolls to position i of the cycle and runs a frame.
    void frame(int i)
    {
        const float top = m_table->minContainerOffset().y;
        m_table->setContentOffset({0.f, top + kStep * static_cast<float>(i % kPositions)});
        engine::Director::getInstance().mainLoop(desktop::DesktopRunner::kHeadlessFrameTime);
    }

private:
    ListSession()
    {
        auto& files = engine::FileUtils::getInstance();
        files.createDirectory(m_dir.path() + "/data");
        files.writeStringToFile("{\"novice_step\": 2}", m_dir.path() + "/data/preferences.json");
        files.writeStringToFile("wait-scene MainScene 5\n", m_dir.path() + "/script.txt");
        desktop::CommandLine options;
        options.headless = true;
        options.width = 720;
        options.height = 1280;
        options.ads = "none";
        options.contentDir = MELODRIFT_CONTENT_DIR;
        options.dataDir = m_dir.path() + "/data";
        options.scriptFile = m_dir.path() + "/script.txt";
        options.now = 1798761600.0;
        melodrift::GDataManager::getInstance().init();
        m_runner = std::make_unique<desktop::DesktopRunner>(options);
        m_app = std::make_unique<melodrift::AppDelegate>();
        if (m_runner->setUp() || !m_runner->launch() || m_runner->run() != 0) return;
        engine::Director& director = engine::Director::getInstance();
        auto* scene = dynamic_cast<melodrift::MainScene*>(director.getRunningScene());
        for (int i = 0; i < 300 && !(scene && scene->getTableView() && scene->getTableView()->isTouchEnabled()); ++i) {
            director.mainLoop(desktop::DesktopRunner::kHeadlessFrameTime);
            scene = dynamic_cast<melodrift::MainScene*>(director.getRunningScene());
        }
        if (!scene || !scene->getTableView()) return;
        m_table = scene->getTableView();
        engine::Renderer::getInstance().setDrawingEnabled(true);
        // Once round, so every row has been built and every picture uploaded; then once more,
        // keeping what each frame hands to SDL.
        for (int i = 0; i < kPositions; ++i) frame(i);
        std::vector<engine::CapturedDraw> draws;
        engine::Renderer::getInstance().setDrawCapture(&draws);
        for (int i = 0; i < kPositions; ++i) {
            draws.clear();
            frame(i);
            m_bare.addFrame(draws);
        }
        engine::Renderer::getInstance().setDrawCapture(nullptr);
    }

    tests::TempDir m_dir;
    std::unique_ptr<desktop::DesktopRunner> m_runner;
    std::unique_ptr<melodrift::AppDelegate> m_app;
    engine::TableView* m_table = nullptr;
    bench::BareCopies m_bare;
};

void BM_SongListScrolling(benchmark::State& state)
{
    ListSession& session = ListSession::get();
    if (!session.ready()) {
        state.SkipWithError("the game did not reach the song list");
        return;
    }
    int i = 0;
    for (auto _ : state) session.frame(i++);
    const auto& stats = engine::Renderer::getInstance().getLastFrameStats();
    state.counters["draw calls"] = stats.drawCalls;
    state.counters["copies"] = stats.quads;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_SongListScrolling)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_SongListBareSDLCopies(benchmark::State& state)
{
    ListSession& session = ListSession::get();
    if (!session.ready()) {
        state.SkipWithError("the game did not reach the song list");
        return;
    }
    SDL_Renderer* renderer = engine::Renderer::getInstance().getSDLRenderer();
    size_t i = 0;
    for (auto _ : state) session.bare().drawFrame(renderer, i++);
    state.counters["copies"] = static_cast<double>(session.bare().copyCount(0));
}
BENCHMARK(BM_SongListBareSDLCopies)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace

BENCHMARK_MAIN();
