// A frame of the play scene on a dense chart (12 rows a second, some of them two tiles wide),
// autoplayed with the music on the virtual sink: the logic alone on a 720 x 1280 screen, and the
// logic with the frame drawn offscreen by SDL's software renderer at 432 x 768, 720 x 1280 and
// 1080 x 1920, each beside the same frames' copies done straight through SDL. Goal: the frame
// at 1080 x 1920 at most 2.5 times its cost at 720 x 1280.
#include "bench/BareCopies.h"
#include "desktop/Autoplayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/app/Router.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/gameplay/GameScene.h"
#include "game/storage/DataDecode.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kFrames = 3000;
constexpr double kSongSeconds = 90.0;

const tests::TempDir& folder()
{
    static const tests::TempDir dir;
    return dir;
}

// Tempo 360 scrolls 3840 points a second: twelve rows a second, each a full row apart.
void prepareSong()
{
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string writable = folder().path() + "/";
    files.setWritablePath(writable);
    const std::string content = std::string(MELODRIFT_CONTENT_DIR) + "/";
    files.setSearchPaths({writable, content, content + "atlas", content + "Layouts", content + "Images", content + "Sounds"});
    melodrift::installDataDecodeHook();
    files.writeStringToFile("SongIdx,SongId,SongName,AuthorName,UnlockType,UnlockValue,TileFile,MusicFile,Tempo,SpeedAdjust,"
                            "CountryId,IsEncrypt\n1,10001,Dense,Melodrift,1,0,dense,dense,360,0,1,0\n",
                            writable + "SongList.csv");
    std::string chart = "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n";
    for (int i = 0; i < static_cast<int>(kSongSeconds * 12.0) - 24; ++i) {
        const int lane = (i * 7) % 4;
        std::string lanes = "0,0,0,0";
        lanes[static_cast<size_t>(lane) * 2] = '1';
        if (i % 5 == 0) lanes[static_cast<size_t>((lane + 2) % 4) * 2] = '1';
        chart += std::to_string(1000 + i * 1000 / 12) + ",0,0," + lanes + "\n";
    }
    files.writeStringToFile(chart, writable + "dense.csv");
    tests::SineTone tone;
    tone.seconds = kSongSeconds;
    tests::writeSineMp3(writable + "dense.mp3", tone);

    melodrift::LocalDataManager& data = melodrift::LocalDataManager::getInstance();
    data.createUserRecordTable();
    melodrift::UserData user;
    user.id = 1;
    user.BlockColorId = 1;
    user.BlockHeadId = 1;
    user.EffectEnable = 1;
    data.insertUserRecord(user);
    data.setCurUserData(user);
    data.setUserIntValue("novice_step", 2);
    melodrift::SongDataManager::getInstance().loadAllSongs();
    melodrift::SongDataManager::getInstance().setCurSongIdx(1);
}

// Frames captured for the bare copies: ten seconds, replayed round.
constexpr int kCapturedFrames = 600;

// The scene past its start tile and first rows, in the steady stream, at that frame size.
void startPlaying(const char* renderer, engine::Size frame, desktop::Autoplayer& player)
{
    static const bool prepared = (prepareSong(), true);
    (void)prepared;
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    engine::Renderer::getInstance().start(renderer, frame);
    engine::Renderer::getInstance().setDrawingEnabled(std::string(renderer) != "none");
    director.setFrameSize(frame);
    engine::AudioEngine::getInstance().useVirtualSink();
    director.addFrameListener([](float dt) { engine::AudioEngine::getInstance().advance(dt); });
    player.attach();
    director.runWithScene(melodrift::GameScene::createScene());
    for (int i = 0; i < 120; ++i) director.mainLoop(1.f / 60.f);
}

void stopPlaying(benchmark::State& state, desktop::Autoplayer& player)
{
    engine::Director& director = engine::Director::getInstance();
    auto* scene = dynamic_cast<melodrift::GameScene*>(director.getRunningScene());
    state.counters["running"] = scene && scene->isRunning() ? 1 : 0;
    player.detach();
    director.reset();
    engine::AudioEngine::getInstance().stopAll();
}

engine::Size frameOf(const benchmark::State& state)
{
    return {static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
}

void BM_PlaySceneLogic(benchmark::State& state)
{
    desktop::Autoplayer player;
    startPlaying("none", {720.f, 1280.f}, player);
    for (auto _ : state) engine::Director::getInstance().mainLoop(1.f / 60.f);
    stopPlaying(state, player);
}

void BM_PlaySceneLogicAndDraw(benchmark::State& state)
{
    desktop::Autoplayer player;
    startPlaying("offscreen", frameOf(state), player);
    for (auto _ : state) engine::Director::getInstance().mainLoop(1.f / 60.f);
    const auto& stats = engine::Renderer::getInstance().getLastFrameStats();
    state.counters["copies"] = stats.quads;
    state.counters["triangles"] = stats.triangles;
    stopPlaying(state, player);
}

void BM_PlaySceneBareSDLCopies(benchmark::State& state)
{
    desktop::Autoplayer player;
    startPlaying("offscreen", frameOf(state), player);
    bench::BareCopies bare;
    std::vector<engine::CapturedDraw> draws;
    engine::Renderer::getInstance().setDrawCapture(&draws);
    for (int i = 0; i < kCapturedFrames; ++i) {
        draws.clear();
        engine::Director::getInstance().mainLoop(1.f / 60.f);
        bare.addFrame(draws);
    }
    engine::Renderer::getInstance().setDrawCapture(nullptr);
    SDL_Renderer* renderer = engine::Renderer::getInstance().getSDLRenderer();
    size_t i = 0;
    for (auto _ : state) bare.drawFrame(renderer, i++);
    state.counters["copies"] = static_cast<double>(bare.copyCount(0));
    stopPlaying(state, player);
}

void frameSizes(benchmark::internal::Benchmark* bench) { bench->Args({432, 768})->Args({720, 1280})->Args({1080, 1920}); }

BENCHMARK(BM_PlaySceneLogic)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaySceneLogicAndDraw)->Apply(frameSizes)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaySceneBareSDLCopies)->Apply(frameSizes)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
