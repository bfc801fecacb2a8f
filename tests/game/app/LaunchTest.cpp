// Start-up to the song list, the screen fit, the lifecycle events and the loading screen's
// language, through the real runner and the game's application object.
#include "tests/game/app/LaunchFixture.h"

#include "engine/scene/NodeSearch.h"
#include "game/app/LoadingScene.h"
#include "game/catalogue/SongDataManager.h"
#include "game/gameplay/GameScene.h"
#include "game/menus/MainScene.h"
#include "tests/support/SqliteShell.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

using melodrift::GDataManager;
using melodrift::LocalDataManager;

// Launches the game with a short script, then checks the scenes, singletons, database and files it
// leaves behind. Each launch must return 0 before anything else is checked, since the later checks
// rely on the script having got where it was sent. The stage stays up afterwards, so a test can
// run more frames by hand. Tests that launch more than once end the earlier run first; freshData()
// then gives the next launch a new folder, while keeping the folder makes it a returning player's
// launch.
class Launch : public tests::LaunchFixture {};

TEST_F(Launch, LoadingScreenMakesThePlayerAndOpensTheSongList)
{
    ASSERT_EQ(launch("expect-scene LoadingScene\nwait-scene MainScene 2\n"), 0) << dataFile("melodrift.log");

    // The first step made the player's row with the first-run defaults and the folders.
    const melodrift::UserData user = LocalDataManager::getInstance().loadUserRecordById(1);
    EXPECT_EQ(user.id, 1);
    EXPECT_EQ(user.CountryId, 1);
    EXPECT_EQ(user.BlockHeadId, 1);
    EXPECT_EQ(user.BlockColorId, 1);
    EXPECT_EQ(user.AnimalId, 1);
    EXPECT_EQ(user.EffectEnable, 1);
    EXPECT_EQ(user.Vibration, 1);
    for (const char* folder : {"Songs", "Tiles", "config", "covers"})
        EXPECT_TRUE(engine::FileUtils::getInstance().isDirectoryExist(m_options.dataDir + "/" + folder)) << folder;
    // Not twice, once in each case.
    for (const char* folder : {"songs", "tiles"})
        EXPECT_FALSE(engine::FileUtils::getInstance().isDirectoryExist(m_options.dataDir + "/" + folder)) << folder;
    EXPECT_EQ(melodrift::SongDataManager::getInstance().getAllSongList().size(), 120u);
    // The run is on the virtual clock, which starts at Now, so the start time can be compared
    // exactly.
    EXPECT_EQ(GDataManager::getInstance().getAppStartTime(), static_cast<int64_t>(Now));
    // Position 0 means that app_start has to be the first thing in the file, not merely somewhere
    // in it.
    EXPECT_EQ(dataFile("analytics.jsonl").find("{\"time\":1798761600,\"event\":\"app_start\""), 0u)
        << dataFile("analytics.jsonl");

    // The configured folders are found from the content folder, whatever the working directory.
    const auto& paths = engine::FileUtils::getInstance().getSearchPaths();
    EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [](const std::string& p) {
        return p.front() == '/' && p.find("/content/Layouts") != std::string::npos;
    }));
    // An empty path means not found, so these two show that bare names of a sound and a layout
    // resolve through the search paths.
    EXPECT_FALSE(engine::FileUtils::getInstance().fullPathForFilename("default_click.mp3").empty());
    EXPECT_FALSE(engine::FileUtils::getInstance().fullPathForFilename("MainScene.csb").empty());
}

TEST_F(Launch, StartUpOpensTheDatabaseAtMostTwice)
{
    // Each opening reads the schema and, the first time, checks the whole file: start-up once
    // opened it for every statement (292 times, later 13). A new player, then a returning one.
    for (int returning = 0; returning < 2; ++returning) {
        // The singleton outlives a launch and its count goes on growing, so only the difference
        // belongs to this pass.
        const int before = LocalDataManager::getInstance().getOpenCount();
        ASSERT_EQ(launch("wait-scene MainScene 5\n"), 0) << dataFile("melodrift.log");
        EXPECT_LE(LocalDataManager::getInstance().getOpenCount() - before, 2) << "returning " << returning;
        // Ends the game but leaves m_options.dataDir as it was, so the second pass finds the first
        // one's database and preferences. The fixture calls TearDown() once more after the test,
        // when the runner and the application are already gone.
        TearDown();
    }
}

TEST_F(Launch, LockedDatabaseIsWaitedForAndNeverTakenForANewPlayer)
{
    const std::string db = m_options.dataDir + "/LocalData.db";
    sqlite3* other = nullptr;
    // A returning player's row, and another program holding the file as the game starts.
    ASSERT_EQ(launch("frames 1\n",
                     [&] {
                         // The seed runs after the runner's set-up and before the application
                         // object exists, so the row and the lock are there before the game first
                         // looks for its data.
                         tests::sqliteShell(db, "create table UserRecord (id integer primary key autoincrement, Coin "
                                                "integer, CountryId integer, BlockHeadId integer, BlockColorId integer, "
                                                "AnimalId integer, LastSignTime long, SingCount integer, IsGetSignAnimal "
                                                "integer, UsedStarNum integer, EffectEnable integer, CreateTime text, "
                                                "UpdateTime text, AverageRate double, Vibration integer); insert into "
                                                "UserRecord (Coin, CountryId, BlockHeadId, BlockColorId, AnimalId, "
                                                "EffectEnable, Vibration) values (250, 2, 3, 1, 1, 1, 1);");
                         sqlite3_open(db.c_str(), &other);
                         // In SQLite's default journal mode an exclusive transaction keeps other
                         // connections from reading as well as writing, until the COMMIT below.
                         sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
                     }),
              0);
    auto* loading = running<melodrift::LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isWaitingForData());
    // One interval more than the tries needed, so the message is due before the frames run out.
    const float untilTold = melodrift::LoadingScene::ReadRetryInterval * (melodrift::LoadingScene::ReadTriesBeforeTelling + 1);
    frames(static_cast<int>(untilTold * 60.f));
    // Compares the scene's address: it must be the very same loading scene, not a new one of the
    // same type.
    EXPECT_EQ(running<melodrift::LoadingScene>(), loading) << "the game does not go on without the player's data";
    ASSERT_NE(loading->getTipFrame(), nullptr);
    EXPECT_TRUE(loading->getTipFrame()->isVisible());
    EXPECT_NE(dataFile("melodrift.log").find("the player's data cannot be opened"), std::string::npos);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // One row with 250 coins and country 2 is exactly what was seeded; a new player's row would
    // have raised the count, and the first-run country is 1.
    EXPECT_EQ(tests::sqliteShell(db, "select count(*), max(Coin), max(CountryId) from UserRecord"), "1|250|2\n")
        << "nothing was written while the file was held";
    // Two seconds at 60 frames a second, for the next try to succeed and the song list to open.
    frames(120);
    ASSERT_NE(running<melodrift::MainScene>(), nullptr);
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().Coin, 250);
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().BlockHeadId, 3);
    // Asked again now that the game has gone on, as a second row could also have been added after
    // the lock was released.
    EXPECT_EQ(tests::sqliteShell(db, "select count(*), max(Coin) from UserRecord"), "1|250\n");
}

TEST_F(Launch, DamagedPreferencesKeepTheTutorialDoneAndTheLanguage)
{
    // A returning player whose preference file was damaged in its middle.
    m_options.lang = "en";
    // The damage cuts a key short, with no closing quote or value. Two good keys stand before it
    // and two after it, so reading only as far as the damage would lose the language and the last
    // song.
    preferences("{\n    \"first_open_time\": 1798000000.0,\n    \"novice_step\": 2,\n    \"star_box_pr\x01\x02\n"
                "    \"user_select_lan_id\": 6,\n    \"last_play_song_idx\": 3\n}");
    ASSERT_EQ(launch("wait-scene MainScene 2\n"), 0) << dataFile("melodrift.log");
    EXPECT_NE(running<melodrift::MainScene>(), nullptr) << "the tutorial is not played again";
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().LanguageId, 6);
    // The fallback is 1, so a 3 can only have come from the file.
    EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("last_play_song_idx", 1), 3);
    EXPECT_FALSE(LocalDataManager::getInstance().getCurUserData().IsNewUser) << "first_open_time kept";
    // The broken key is still in the copy set aside, so the damaged text itself was kept.
    EXPECT_NE(dataFile("preferences.json.damaged").find("star_box_pr"), std::string::npos);
}

TEST_F(Launch, ScreenOffsetAndNotchFollowTheWindow)
{
    struct Case {
        int width, height;
        float offset;
    };
    // Scaled to 720 wide, 1080x2400 is 1600 high: 320 more than 1280, and half of that is 160.
    // 1536x2048 comes to 960, which is less than 1280, and 432x768 to exactly 1280, so neither has
    // an offset.
    for (const Case c : {Case{1080, 2400, 160.f}, Case{1536, 2048, 0.f}, Case{432, 768, 0.f}}) {
        SCOPED_TRACE(c.width);
        freshData("data" + std::to_string(c.width));
        m_options.width = c.width;
        m_options.height = c.height;
        m_options.notch = 64;
        ASSERT_EQ(launch("wait-scene LoadingScene 1\n"), 0);
        EXPECT_FLOAT_EQ(GDataManager::getInstance().getOffset(), c.offset);
        EXPECT_EQ(GDataManager::getInstance().getTopNotchHeight(), 64);
        // launch() builds the new runner before its assignment destroys the old one, so the old
        // one is dropped here to keep the two from overlapping.
        m_runner.reset();
    }
}

TEST_F(Launch, ALandscapeWindowShowsThePortraitScreensBetweenBars)
{
    m_options.width = 1280;
    m_options.height = 720;
    ASSERT_EQ(launch("wait-scene MainScene 5\n"), 0);
    engine::Director& director = engine::Director::getInstance();
    EXPECT_EQ(director.getWinSize(), engine::Size(720.f, 1280.f));
    EXPECT_FLOAT_EQ(GDataManager::getInstance().getOffset(), 0.f);
    // The top bar spans the screen, and the screen sits in the middle of the window.
    const engine::Node* bar = engine::seekShownNodeByName(running<melodrift::MainScene>(), "Img_TopBg");
    ASSERT_NE(bar, nullptr);
    const engine::Vec2 left = bar->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 right = bar->convertToWorldSpace(engine::Vec2(bar->getContentSize().width, 0.f));
    EXPECT_NEAR(left.x, 0.f, 1.f);
    EXPECT_NEAR(right.x, 720.f, 1.f);
    // Fitting 1280 design units into 720 pixels gives a scale of 0.5625, so the screen is 720 *
    // 0.5625 = 405 pixels wide and each side bar is (1280 - 405) / 2 = 437.5.
    EXPECT_NEAR(director.convertDesignPointToFrame(engine::Vec2(0.f, 1280.f)).x, (1280.f - 405.f) / 2.f, 1.f);
    EXPECT_NEAR(director.convertDesignPointToFrame(engine::Vec2(360.f, 640.f)).y, 360.f, 1.f);
}

TEST_F(Launch, BackgroundReportsTheForegroundTimeAndTheReturnStartsItAgain)
{
    ASSERT_EQ(launch("wait-scene MainScene 2\nwait 5\nbackground 30\nframes 2\n"), 0);
    const std::string analytics = dataFile("analytics.jsonl");
    const size_t end = analytics.find("\"event\":\"app_end\",\"params\":{\"duration\":5}");
    ASSERT_NE(end, std::string::npos) << analytics;
    // Searching from app_end onwards skips the app_start of the launch itself.
    EXPECT_NE(analytics.find("\"event\":\"app_start\"", end), std::string::npos) << analytics;
    // 5 seconds in front and 30 away: the new start time is that of the return, at least 35
    // seconds after Now, while the duration above leaves out the time away.
    EXPECT_GE(GDataManager::getInstance().getAppStartTime(), static_cast<int64_t>(Now) + 35);
    EXPECT_EQ(GDataManager::getInstance().getAppEnterBackTime(), static_cast<int64_t>(Now) + 5);
}

TEST_F(Launch, LoadingScreenSpeaksThePlayersLanguage)
{
    m_options.lang = "es";
    // The text is checked before the wait for MainScene, while the loading screen is still
    // running.
    ASSERT_EQ(launch("wait-node Node_Other 1\nexpect-node Node_EN hidden\n"
                     "expect-text Text_Loading Cargando...\nwait-scene MainScene 2\n"),
              0)
        << dataFile("melodrift.log");
    m_runner.reset();

    // A new folder keeps the Spanish run's preferences and database out of the English one.
    freshData("english");
    m_options.lang = "en";
    ASSERT_EQ(launch("wait-node Node_EN 1\nexpect-node Node_Other hidden\n"), 0);
}

TEST_F(Launch, PlayFlagStartsTheSongPastTheMenus)
{
    m_options.playSong = 2;
    // The script taps nothing, so only the playSong option can bring up GameScene.
    ASSERT_EQ(launch("wait-scene GameScene 2\n"), 0) << dataFile("melodrift.log");
    EXPECT_EQ(melodrift::SongDataManager::getInstance().getCurSongIdx(), 2);
}

} // namespace
