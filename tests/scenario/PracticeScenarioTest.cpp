// Practice runs of song 1 opened from its row, headless with the autoplayer: the field keeps to
// the stretched music, every tap is perfect, a looped section starts over, and the run leaves
// the coins, stars, records and replays as they were and goes back to the list.
#include "desktop/DesktopRunner.h"

#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "game/app/AppDelegate.h"
#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameScene.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/SeededPlayer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <typeinfo>

namespace {

using melodrift::GameScene;

// One frame of the music at full speed, with a little room: the clock takes the music up within
// a frame of its start or of a seek.
constexpr double kFrameOfMusic = 1.01 / 60;

// What the frames of a practice run showed.
struct Watch {
    melodrift::ReplayOutcome judged;
    melodrift::PracticeSection section;
    // Largest distance, in song seconds, between the run's clock and the music as heard.
    double worstDrift = 0.0;
    int syncedFrames = 0;
    // Clock and monotonic time at the first and last frame after the lead-in.
    double clockFrom = -1.0, clockTo = 0.0, monoFrom = 0.0, monoTo = 0.0;
    int restarts = 0;
    int lastRowCount = 0;
    bool sawPracticeLabel = false;
};

void watchFrame(Watch& watch)
{
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance().getRunningScene());
    if (!scene || !scene->isPractice()) return;
    watch.judged = scene->getReplayRecorder().getReplay().outcome;
    watch.section = scene->getPracticeSection();
    watch.sawPracticeLabel = watch.sawPracticeLabel || engine::seekNodeByName(scene, "Text_Practice");
    const int rows = melodrift::GameManager::getInstance().getTilePlayCount();
    if (rows < watch.lastRowCount) ++watch.restarts;
    watch.lastRowCount = rows;
    if (!scene->isRunning()) return;
    const double clock = scene->getClock().getTime();
    if (clock < watch.section.start) return;
    const double now = engine::Clock::getInstance().monotonic();
    if (watch.restarts == 0) {
        if (watch.clockFrom < 0) watch.clockFrom = clock, watch.monoFrom = now;
        watch.clockTo = clock, watch.monoTo = now;
    }
    const auto reading = melodrift::AudioManager::getInstance().audioPlaybackReading(scene->getMusicId());
    if (!reading || !reading->playing) return;
    const double heard = reading->position + (now - reading->stamp) * reading->rate;
    watch.worstDrift = std::max(watch.worstDrift, std::fabs(clock - heard));
    ++watch.syncedFrames;
}

struct Outcome {
    int status = -1;
    Watch watch;
    int coins = 0;
    // What the played run left for its result screen to pay.
    int runCoins = 0;
    int playCount = 0;
    melodrift::SongData record;
    std::string finalScene;
    std::string analytics;
    bool anyReplay = false;
    // Each result screen the frames showed, in turn (not owned).
    std::vector<const void*> resultScenes;
    const void* lastScene = nullptr;
};

// Song 1's practice, from the main list, or from the result screen of a played run of it.
Outcome practise(const std::string& script, bool afterARun = false)
{
    tests::TempDir dir;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.createDirectory(dir.path() + "/data");
    files.writeStringToFile("{\"novice_step\": 2}", dir.path() + "/data/preferences.json");
    files.writeStringToFile(script, dir.path() + "/script.txt");
    desktop::CommandLine options;
    options.headless = true;
    options.noRender = true;
    options.autoplay = true;
    options.ads = "simulated";
    if (afterARun) options.playSong = 1;
    options.scriptFile = dir.path() + "/script.txt";
    options.dataDir = dir.path() + "/data";
    Outcome outcome;
    {
        melodrift::AppDelegate app;
        desktop::DesktopRunner runner(options);
        if (const auto failed = runner.setUp()) {
            outcome.status = *failed;
            return outcome;
        }
        melodrift::LocalDataManager& data = melodrift::LocalDataManager::getInstance();
        tests::storePlayer(tests::newPlayer(100));
        EXPECT_TRUE(runner.launch());
        const int listener = engine::Director::getInstance().addFrameListener([&outcome](float) {
            watchFrame(outcome.watch);
            // Each time a result screen comes on stage.
            engine::Scene* scene = engine::Director::getInstance().getRunningScene();
            if (scene != outcome.lastScene && scene &&
                std::string(typeid(*scene).name()).find("GameRewardScene") != std::string::npos)
                outcome.resultScenes.push_back(scene);
            outcome.lastScene = scene;
        });
        outcome.status = runner.run();
        engine::Director::getInstance().removeFrameListener(listener);
        if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) outcome.finalScene = typeid(*scene).name();
        outcome.coins = data.getCurUserData().Coin;
        outcome.playCount = data.getCurUserData().PlayCount;
        outcome.record = data.loadSongRecordById(10001);
    }
    outcome.analytics = files.getStringFromFile(options.dataDir + "/analytics.jsonl");
    std::smatch paid;
    if (std::regex_search(outcome.analytics, paid, std::regex(R"("show_Settlement","params":\{[^}]*"Coin_num":(\d+))")))
        outcome.runCoins = std::stoi(paid[1]);
    outcome.anyReplay =
        files.isDirectoryExist(options.dataDir + "/Replays") && !files.listFiles(options.dataDir + "/Replays").empty();
    return outcome;
}

// The events of the run that are about practice or what a real run would log.
std::vector<std::string> playEvents(const std::string& analytics)
{
    std::vector<std::string> picked;
    for (const std::string& event : tests::analyticsEvents(analytics)) {
        for (const char* name : {"click_practice", "practice_start", "show_Ingame", "show_Settlement", "adi_show_success"})
            if (event.rfind(std::string(name) + " ", 0) == 0 || event == name) picked.push_back(event);
    }
    return picked;
}

TEST(PracticeScenario, HalfSpeedFromAQuarterPlaysInTimeAndChangesNothing)
{
    const Outcome run = practise("wait-scene MainScene 10\n"
                                 "tap-node ImgBtn_Practice\n"
                                 "wait-node ImgBtn_Go 3\n"
                                 "tap-node ImgBtn_Start2\n"
                                 "tap-node ImgBtn_Speed1\n"
                                 "tap-node ImgBtn_Go\n"
                                 "wait-scene GameScene 5\n"
                                 "wait-scene MainScene 400\n"
                                 "quit\n");
    ASSERT_EQ(run.status, 0);
    const Watch& watch = run.watch;
    EXPECT_TRUE(watch.sawPracticeLabel);
    EXPECT_GT(watch.section.firstRow, 0u);
    // Every tile of the section, each one perfect, none missed.
    EXPECT_GT(watch.judged.best, 10);
    EXPECT_EQ(watch.judged.good, 0);
    EXPECT_EQ(watch.judged.other, 0);
    EXPECT_EQ(watch.judged.misses, 0);
    EXPECT_EQ(watch.lastRowCount, static_cast<int>(watch.section.endRow));
    // The clock is the stretched music as heard, at half the pace of the monotonic clock.
    EXPECT_GT(watch.syncedFrames, 600);
    EXPECT_LE(watch.worstDrift, kFrameOfMusic * 0.5);
    ASSERT_GT(watch.monoTo - watch.monoFrom, 5.0);
    EXPECT_NEAR((watch.clockTo - watch.clockFrom) / (watch.monoTo - watch.monoFrom), 0.5, 0.005);
    // Back on the list, with nothing paid, stored or recorded.
    EXPECT_NE(run.finalScene.find("MainScene"), std::string::npos) << run.finalScene;
    EXPECT_EQ(run.coins, 100);
    EXPECT_EQ(run.playCount, 0);
    EXPECT_EQ(run.record.BestScore, 0);
    EXPECT_EQ(run.record.BestStarNum, 0);
    EXPECT_FALSE(run.anyReplay);
    const std::vector<std::string> expected = {
        R"(click_practice {"Song_id":10001,"page":"Main"})",
        R"(practice_start {"Song_id":10001,"Start_percent":25,"Speed":50,"Loop":0})",
    };
    EXPECT_EQ(playEvents(run.analytics), expected);
}

TEST(PracticeScenario, ALoopAtTheSongsEndStartsOverUntilLeft)
{
    const Outcome run = practise("wait-scene MainScene 10\n"
                                 "tap-node ImgBtn_Practice\n"
                                 "wait-node ImgBtn_Go 3\n"
                                 "tap-node ImgBtn_Start4\n"
                                 "tap-node ImgBtn_Speed2\n"
                                 "tap-node ImgBtn_Loop\n"
                                 "tap-node ImgBtn_Go\n"
                                 "wait-scene GameScene 5\n"
                                 "wait 75\n"
                                 "expect-scene GameScene\n"
                                 "key escape\n"
                                 "tap-node ImgBtn_Home\n"
                                 "wait-scene MainScene 5\n"
                                 "quit\n");
    ASSERT_EQ(run.status, 0);
    const Watch& watch = run.watch;
    EXPECT_GE(watch.restarts, 2);
    EXPECT_GT(watch.judged.best, 10);
    EXPECT_EQ(watch.judged.good + watch.judged.other + watch.judged.misses, 0);
    EXPECT_LE(watch.worstDrift, kFrameOfMusic * 0.75);
    ASSERT_GT(watch.monoTo - watch.monoFrom, 2.0);
    EXPECT_NEAR((watch.clockTo - watch.clockFrom) / (watch.monoTo - watch.monoFrom), 0.75, 0.005);
    EXPECT_EQ(run.coins, 100);
    EXPECT_EQ(run.record.BestScore, 0);
    EXPECT_FALSE(run.anyReplay);
}

} // namespace

namespace {

TEST(PracticeScenario, ALoopFromTheStartCountsInBeforeTheMusicAndAgainOnEachPass)
{
    const Outcome run = practise("wait-scene MainScene 10\n"
                                 "tap-node ImgBtn_Practice\n"
                                 "wait-node ImgBtn_Go 3\n"
                                 "tap-node ImgBtn_Start1\n"
                                 "tap-node ImgBtn_Speed2\n"
                                 "tap-node ImgBtn_Loop\n"
                                 "tap-node ImgBtn_Go\n"
                                 "wait-scene GameScene 5\n"
                                 "wait 45\n"
                                 "key escape\n"
                                 "tap-node ImgBtn_Home\n"
                                 "wait-scene MainScene 5\n"
                                 "quit\n");
    ASSERT_EQ(run.status, 0);
    const Watch& watch = run.watch;
    // The lead-in bar reaches back before the song: the clock runs alone until the music starts.
    EXPECT_LT(watch.section.clockStart(), 0.0);
    EXPECT_EQ(watch.section.firstRow, 0u);
    EXPECT_GE(watch.restarts, 1);
    EXPECT_GT(watch.judged.best, 10);
    EXPECT_EQ(watch.judged.good + watch.judged.other + watch.judged.misses, 0);
    EXPECT_GT(watch.syncedFrames, 600);
    EXPECT_LE(watch.worstDrift, kFrameOfMusic * 0.75);
    EXPECT_EQ(run.coins, 100);
    EXPECT_FALSE(run.anyReplay);
}

} // namespace

namespace {

TEST(PracticeScenario, FromTheResultScreenItComesBackToTheSameScreenAndPaysNothingAgain)
{
    const Outcome run = practise("wait-scene GameRewardScene 400\n"
                                 "wait 3\n"
                                 "tap-node ImgBtn_Close\n"
                                 "wait 2\n"
                                 "tap-node ImgBtn_Practice\n"
                                 "wait-node ImgBtn_Go 3\n"
                                 "tap-node ImgBtn_Start4\n"
                                 "tap-node ImgBtn_Speed3\n"
                                 "tap-node ImgBtn_Go\n"
                                 "wait-scene GameScene 5\n"
                                 "wait-scene GameRewardScene 400\n"
                                 "wait 2\n"
                                 "quit\n",
                                 true);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.watch.judged.misses, 0);
    EXPECT_GT(run.watch.judged.best, 10);
    // The one result screen, before and after: its run was paid once, by the run.
    ASSERT_EQ(run.resultScenes.size(), 2u);
    EXPECT_EQ(run.resultScenes[0], run.resultScenes[1]);
    const std::vector<std::string> events = playEvents(run.analytics);
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("show_Settlement", 0) == 0; }), 1);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("practice_start", 0) == 0; }),
              1);
    const melodrift::SongData record = run.record;
    EXPECT_GT(record.BestScore, 0);
    EXPECT_EQ(run.playCount, 1);
    // What the run paid (its stars' coins, at least one) is all that came in.
    EXPECT_GT(run.coins, 100);
    EXPECT_EQ(run.coins, 100 + run.runCoins);
}

} // namespace
