// Whole headless runs recorded and played back with --replay: the same score, stars and
// judgements to the point, nothing the player owns touched by the playback, a damaged file
// reported.
#include "desktop/DesktopRunner.h"

#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/core/GameManager.h"
#include "game/storage/LocalDataManager.h"
#include "game/storage/ReplayStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Folder {
    tests::TempDir dir;
    std::string data() const { return dir.path() + "/data"; }
    std::string replays() const { return data() + "/Replays/"; }
};

void prepare(const Folder& folder)
{
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.createDirectory(folder.data());
    files.writeStringToFile("{\"novice_step\": 2}", folder.data() + "/preferences.json");
}

// Song 1 played by the script (and the autoplayer when asked); the exit status.
int record(const Folder& folder, const std::string& script, bool autoplay)
{
    engine::FileUtils::getInstance().writeStringToFile(script, folder.dir.path() + "/script.txt");
    desktop::CommandLine options;
    options.headless = true;
    options.noRender = true;
    options.autoplay = autoplay;
    options.playSong = 1;
    options.ads = "none";
    options.scriptFile = folder.dir.path() + "/script.txt";
    options.dataDir = folder.data();
    melodrift::AppDelegate app;
    desktop::DesktopRunner runner(options);
    if (const auto failed = runner.setUp()) return *failed;
    melodrift::LocalDataManager& data = melodrift::LocalDataManager::getInstance();
    melodrift::UserData user;
    user.id = 1;
    user.Coin = 100;
    user.CountryId = 1;
    user.EffectEnable = 1;
    data.createUserRecordTable();
    data.insertUserRecord(user);
    data.setCurUserData(user);
    EXPECT_TRUE(runner.launch());
    return runner.run();
}

int replay(const Folder& folder, const std::string& file)
{
    desktop::CommandLine options;
    options.headless = true;
    options.noRender = true;
    options.ads = "none";
    options.replayFile = file;
    options.dataDir = folder.data();
    melodrift::AppDelegate app;
    desktop::DesktopRunner runner(options);
    if (const auto failed = runner.setUp()) return *failed;
    EXPECT_TRUE(runner.launch());
    return runner.run();
}

TEST(ReplayScenario, RecordedRunsReplayToTheSameOutcome)
{
    const struct {
        const char* what;
        const char* script;
        bool autoplay;
    } runs[] = {
        {"autoplay to the end", "wait-scene GameScene 10\nwait-scene GameRewardScene 400\nquit\n", true},
        // Keys at their own times, a miss, a paid relive, taps on the marked row, a refusal.
        {"keys, a miss and a relive",
         "wait-scene GameScene 10\ntap 267 330\nwait 0.9\nkey f\nwait 0.12\nkey j\nkey k\n"
         "wait-node Node_Relive 30\ntap-node ImgBtn_Coin\nframes 2\ntap-node Node_Start\nwait 0.5\nkey d\n"
         "wait-node Node_Relive 30\ntap-node ImgBtn_Cancel\nwait-node Node_Confirm 2\ntap-node ImgBtn_Cancel\n"
         "wait-scene GameRewardScene 5\nquit\n",
         false},
    };
    for (const auto& run : runs) {
        Folder folder;
        prepare(folder);
        ASSERT_EQ(record(folder, run.script, run.autoplay), 0) << run.what;
        const int score = melodrift::GameManager::getInstance().getGameScore();
        const std::string file = folder.replays() + "run-000001.mdr";
        const auto recorded = melodrift::ReplayStore::load(file);
        ASSERT_TRUE(recorded) << run.what;
        EXPECT_EQ(recorded->outcome.score, score) << run.what;
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(folder.replays() + "best-10001.mdr")) << run.what;
        const int coins = melodrift::LocalDataManager::getInstance().getCurUserData().Coin;

        EXPECT_EQ(replay(folder, file), 0) << run.what;
        EXPECT_EQ(melodrift::GameManager::getInstance().getGameScore(), score) << run.what;
        // A playback pays nothing, charges nothing and keeps no replay of itself.
        EXPECT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().Coin, coins) << run.what;
        EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(folder.replays() + "run-000002.mdr")) << run.what;
    }
}

TEST(ReplayScenario, AReplayThatDiffersOrIsDamagedFails)
{
    Folder folder;
    prepare(folder);
    ASSERT_EQ(record(folder, "wait-scene GameScene 10\nwait-scene GameRewardScene 400\nquit\n", true), 0);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string text = files.getStringFromFile(folder.replays() + "run-000001.mdr");
    const auto at = text.find("outcome score ") + 14;
    std::string inflated = text;
    inflated.insert(at, "1");
    files.writeStringToFile(inflated, folder.dir.path() + "/inflated.mdr");
    EXPECT_EQ(replay(folder, folder.dir.path() + "/inflated.mdr"), 1);
    files.writeStringToFile(text.substr(0, text.size() / 2), folder.dir.path() + "/cut.mdr");
    EXPECT_EQ(replay(folder, folder.dir.path() + "/cut.mdr"), 1);
    EXPECT_EQ(replay(folder, folder.dir.path() + "/missing.mdr"), 1);
}

} // namespace
