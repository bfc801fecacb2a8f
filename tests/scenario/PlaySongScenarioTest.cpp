// Whole headless runs of the program on a bundled song, driven by automation scripts: what the
// player sees, and what the run leaves in the session and the database.
#include "desktop/DesktopRunner.h"

#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GameManager.h"
#include "game/storage/CsvHelper.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/SeededPlayer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace {

using melodrift::GameManager;

struct Outcome {
    int status = -1;
    int score = 0;
    int stars = 0;
    int coins = 0;
    int playedRows = 0;
    std::string log;
    std::string analytics;
};

struct RunSetup {
    bool autoplay = true;
    const char* ads = "none";
    int coins = 100;
    bool soundOn = true;
    int width = 432;
    int height = 768;
};

// Song 1 from the start, past the first-run tutorial, with the player record the setup asks for.
Outcome playSong(const std::string& script, const RunSetup& setup)
{
    tests::TempDir dir;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.createDirectory(dir.path() + "/data");
    files.writeStringToFile("{\"novice_step\": 2}", dir.path() + "/data/preferences.json");
    files.writeStringToFile(script, dir.path() + "/script.txt");
    desktop::CommandLine options;
    options.headless = true;
    options.noRender = true;
    options.autoplay = setup.autoplay;
    options.playSong = 1;
    options.ads = setup.ads;
    options.width = setup.width;
    options.height = setup.height;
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
        melodrift::UserData user = tests::newPlayer(setup.coins);
        user.BlockHeadId = 2;
        user.BlockColorId = 3;
        user.EffectEnable = setup.soundOn ? 1 : 0;
        tests::storePlayer(user);
        EXPECT_TRUE(runner.launch());
        outcome.status = runner.run();
        const GameManager& game = GameManager::getInstance();
        outcome.score = game.getGameScore();
        outcome.stars = game.getStarNum();
        outcome.coins = game.getCoinNum();
        outcome.playedRows = game.getTilePlayCount();
    }
    outcome.log = files.getStringFromFile(options.dataDir + "/melodrift.log");
    outcome.analytics = files.getStringFromFile(options.dataDir + "/analytics.jsonl");
    return outcome;
}

// What a perfect run pays, as a table: every lane mark of a row is a tap, and a long tile held to
// its top adds the points of the first length band it is shorter than.
constexpr int kTapPoints = 3;
struct HoldBand {
    int belowRows;
    int points;
};
constexpr HoldBand kHoldBands[] = {{4, 3}, {6, 5}, {std::numeric_limits<int>::max(), 7}};

// A perfect run of song 1 worked out from the song list and the chart file as they lie in the
// build's content, without the catalogue: the field moves tempo / 30 rows a second, so a hold of
// h ms at tempo t is h * t / 30000 rows long, a started row counting whole. -1 when the files
// are not as expected.
int perfectScoreOfSong1()
{
    const std::string content = std::string(MELODRIFT_BUILD_DIR) + "/content/";
    melodrift::CsvHelper list;
    if (!list.loadCsvFile((content + "SongList.csv").c_str(), false) || list.getRowCount() < 2) {
        ADD_FAILURE() << "no song list in " << content;
        return -1;
    }
    // Row 1 is song 1: TileFile, Tempo, SpeedAdjust and IsEncrypt. A speed adjustment would make
    // a hold's length in rows depend on the window.
    if (std::string(list.getData(1, 9)) != "0" || std::string(list.getData(1, 11)) != "0") {
        ADD_FAILURE() << "song 1 is not a plain chart at its tempo's speed";
        return -1;
    }
    const long tempo = std::atol(list.getData(1, 8));
    melodrift::CsvHelper chart;
    if (!chart.loadCsvFile((content + list.getData(1, 6) + ".csv").c_str(), false)) {
        ADD_FAILURE() << "no chart for song 1";
        return -1;
    }
    int score = 0;
    // Row 0 is the header: Time,SubTime,Hold,Lane1..Lane4.
    for (unsigned row = 1; row < chart.getRowCount(); ++row) {
        const long holdMs = std::atol(chart.getData(row, 2));
        const long holdRows = (holdMs * tempo + 29999) / 30000;
        for (unsigned lane = 3; lane < 7; ++lane) {
            if (std::atoi(chart.getData(row, lane)) <= 0) continue;
            score += kTapPoints;
            if (holdMs <= 0) continue;
            for (const HoldBand& band : kHoldBands) {
                if (holdRows < band.belowRows) {
                    score += band.points;
                    break;
                }
            }
        }
    }
    return score;
}

TEST(PlaySongScenario, AutoplayEndsWithThreeStarsTheBonusRoundAndEveryPoint)
{
    // A 16:9 window and a taller one, where the layouts sit higher than the design screen.
    for (const auto& [width, height] : {std::pair{432, 768}, std::pair{540, 1200}}) {
        RunSetup setup;
        setup.width = width;
        setup.height = height;
        const Outcome run = playSong("wait-scene GameScene 10\n"
                                     "expect-text AtlasLabel_Score 0\n"
                                     "wait-scene GameRewardScene 400\n"
                                     "quit\n",
                                     setup);
        ASSERT_EQ(run.status, 0) << run.log;
        const melodrift::SongData song = melodrift::SongDataManager::getInstance().getSongDataByIndex(0);
        ASSERT_GT(song.TileList.size(), 10u);
        EXPECT_EQ(run.score, perfectScoreOfSong1()) << height;
        EXPECT_EQ(run.stars, 3) << height;
        // Five coins a star, and one for each of the 15 to 20 bonus blocks.
        EXPECT_GE(run.coins, 15 + 15) << height;
        EXPECT_LE(run.coins, 15 + 20) << height;
        EXPECT_NE(run.analytics.find("show_Ingame"), std::string::npos);
    }
}

} // namespace

namespace {

// The start tile stands on the pitch line in the second column.
const char* kStartTap = "wait-scene GameScene 10\ntap 267 330\n";

TEST(PlaySongScenario, MissedRowOffersCoinsAndTwoDeclinesEndTheRun)
{
    const Outcome run = playSong(std::string(kStartTap) + "wait-node Node_Relive 30\n"
                                                          "expect-node ImgBtn_Coin visible\n"
                                                          "expect-node ImgBtn_AD hidden\n"
                                                          "expect-text Text_Value 30\n"
                                                          "tap-node ImgBtn_Cancel\n"
                                                          "wait-node Node_Confirm 2\n"
                                                          "expect-node Node_Relive hidden\n"
                                                          "tap-node ImgBtn_Cancel\n"
                                                          "wait-scene GameRewardScene 5\n"
                                                          "quit\n",
                                 {false});
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.score, 0);
    EXPECT_NE(run.analytics.find("click_revive_close"), std::string::npos);
}

TEST(PlaySongScenario, PaidReliveRestartsAtTheMarkedRowAndTheNextOfferCostsMore)
{
    const Outcome run = playSong(std::string(kStartTap) + "wait-node Node_Relive 30\n"
                                                          "tap-node ImgBtn_Coin\n"
                                                          "frames 2\n"
                                                          "expect-node Node_Relive hidden\n"
                                                          "expect-node Node_Start visible\n"
                                                          "tap-node Node_Start\n"
                                                          "frames 2\n"
                                                          "expect-text AtlasLabel_Score 3\n"
                                                          "wait-node Node_Relive 30\n"
                                                          "expect-text Text_Value 45\n"
                                                          "quit\n",
                                 {false});
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().Coin, 70);
}

TEST(PlaySongScenario, WithAVideoLoadedTheOfferIsTheVideo)
{
    RunSetup setup;
    setup.autoplay = false;
    setup.ads = "simulated";
    const Outcome run = playSong("wait-scene GameScene 10\n"
                                 "wait 12\n"
                                 "tap 267 330\n"
                                 "wait-node Node_Relive 30\n"
                                 "expect-node ImgBtn_AD visible\n"
                                 "expect-node ImgBtn_Coin hidden\n"
                                 "quit\n",
                                 setup);
    EXPECT_EQ(run.status, 0) << run.log;
}

TEST(PlaySongScenario, BackgroundMidSongPausesAndTheMarkedRowResumes)
{
    const Outcome run = playSong("wait-scene GameScene 10\n"
                                 "wait 6\n"
                                 "background 2\n"
                                 "wait-scene GameRewardScene 400\n"
                                 "quit\n",
                                 {});
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.stars, 3);
    // Only the tap on the marked row may be off the line.
    const int perfect = perfectScoreOfSong1();
    EXPECT_LE(run.score, perfect);
    EXPECT_GE(run.score, perfect - 2);
}

TEST(PlaySongScenario, PauseMidSongKeepsTheRunAndResumesAtTheMarkedRow)
{
    const Outcome run = playSong("wait-scene GameScene 10\n"
                                 "wait 6\n"
                                 "key escape\n"
                                 "expect-node Img_PauseMask visible\n"
                                 "wait 3\n"
                                 "tap-node ImgBtn_Resume\n"
                                 "expect-node Img_PauseMask hidden\n"
                                 "wait 20\n"
                                 "key space\n"
                                 "expect-node ImgBtn_Resume visible\n"
                                 "key space\n"
                                 "wait-scene GameRewardScene 400\n"
                                 "quit\n",
                                 {});
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.stars, 3);
    // Only the taps on the marked rows may be off the line.
    const int perfect = perfectScoreOfSong1();
    EXPECT_LE(run.score, perfect);
    EXPECT_GE(run.score, perfect - 4);
}

TEST(PlaySongScenario, SoundOffMeansNoMusicAndNoStars)
{
    RunSetup setup;
    setup.soundOn = false;
    const Outcome run = playSong("wait-scene GameScene 10\nwait-scene GameRewardScene 400\nquit\n", setup);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.stars, 0);
    EXPECT_EQ(run.coins, 0);
    EXPECT_EQ(run.score, perfectScoreOfSong1());
}

} // namespace
