// Whole headless runs recorded and played back with --replay: the same score, stars and
// judgements to the point (pauses and trips to the background included), taps at each side of
// every judgement band's edge judged as the bands say, nothing the player owns touched by the
// playback, a damaged file reported; and a run watched again from the result screen.
#include "desktop/DesktopRunner.h"

#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GameManager.h"
#include "game/storage/LocalDataManager.h"
#include "game/storage/ReplayStore.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/FileText.h"
#include "tests/support/SeededPlayer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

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

// A song played by the script (and the autoplayer when asked), with the game's extra scroll
// speed set so; the exit status.
int record(const Folder& folder, const std::string& script, bool autoplay, int song = 1, float extraSpeed = 0.f)
{
    engine::FileUtils::getInstance().writeStringToFile(script, folder.dir.path() + "/script.txt");
    desktop::CommandLine options;
    options.headless = true;
    options.noRender = true;
    options.autoplay = autoplay;
    options.playSong = song;
    options.ads = "none";
    options.scriptFile = folder.dir.path() + "/script.txt";
    options.dataDir = folder.data();
    melodrift::AppDelegate app;
    desktop::DesktopRunner runner(options);
    if (const auto failed = runner.setUp()) return *failed;
    tests::storePlayer(tests::newPlayer(100));
    melodrift::GameManager::getInstance().setTileOffSpeed(extraSpeed);
    EXPECT_TRUE(runner.launch());
    return runner.run();
}

int replay(const Folder& folder, const std::string& file, float extraSpeed = 0.f)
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
    melodrift::GameManager::getInstance().setTileOffSpeed(extraSpeed);
    EXPECT_TRUE(runner.launch());
    return runner.run();
}

// Script parts: the start tile, the relive offer taken with coins (then the marked row), and
// the offer refused, which ends the run.
const std::string kStart = "wait-scene GameScene 10\ntap-node Node_Start\n";
const std::string kRelive = "wait-node Node_Relive 30\ntap-node ImgBtn_Coin\nframes 2\ntap-node Node_Start\n";
const std::string kRefuse = "wait-node Node_Relive 30\ntap-node ImgBtn_Cancel\nwait-node Node_Confirm 2\n"
                            "tap-node ImgBtn_Cancel\nwait-scene GameRewardScene 5\nquit\n";
const std::string kToTheEnd = "wait-scene GameRewardScene 400\nquit\n";

bool hasPause(const std::string& file) { return tests::readFile(file).find("\nP ") != std::string::npos; }

TEST(ReplayScenario, TwentyRecordedRunsReplayToTheirScores)
{
    struct Run {
        std::string what;
        int song;
        std::string script;
        bool autoplay;
        bool paused;
    };
    std::vector<Run> runs;
    for (int song = 1; song <= 3; ++song) {
        const std::string on = " (song " + std::to_string(song) + ")";
        runs.push_back({"autoplay to the end" + on, song, "wait-scene GameScene 10\n" + kToTheEnd, true, false});
        // Keys at their own times, a miss, a paid relive, taps on the marked row, a refusal.
        runs.push_back({"keys, a miss and a relive" + on, song,
                        kStart + "wait 0.9\nkey f\nwait 0.12\nkey j\nkey k\n" + kRelive + "wait 0.5\nkey d\n" + kRefuse, false,
                        false});
        runs.push_back({"keys on the beat" + on, song,
                        kStart + "wait 1.0\nkey j\nwait 0.6\nkey j\nwait 0.6\nkey d\nwait 0.6\nkey d\n" + kRefuse, false, false});
        runs.push_back({"touches near the line" + on, song,
                        kStart + "wait 1.0\ntap 445 330\nwait 0.6\ntap 445 380\nwait 0.6\ntap 89 290\n" + kRefuse, false, false});
        runs.push_back({"autoplay paused and resumed" + on, song,
                        // The autoplayer taps the marked row itself.
                        "wait-scene GameScene 10\nwait 2.5\ntap-node ImgBtn_Pause\nwait 1\ntap-node ImgBtn_Resume\n" + kToTheEnd,
                        true, true});
        runs.push_back({"autoplay to the background and back" + on, song,
                        "wait-scene GameScene 10\nwait 3.2\nbackground 2\n" + kToTheEnd, true, true});
    }
    for (int song = 1; song <= 2; ++song) {
        runs.push_back({"keys, a pause and the background (song " + std::to_string(song) + ")", song,
                        kStart +
                            "wait 0.9\nkey j\nwait 0.2\ntap-node ImgBtn_Pause\nwait 0.5\ntap-node ImgBtn_Resume\n"
                            "frames 2\ntap-node Node_Start\nwait 0.3\nkey j\nbackground 1\nframes 2\n"
                            "tap-node Node_Start\nwait 0.4\nkey d\n" +
                            kRefuse,
                        false, true});
    }
    ASSERT_EQ(runs.size(), 20u);
    for (const Run& run : runs) {
        Folder folder;
        prepare(folder);
        ASSERT_EQ(record(folder, run.script, run.autoplay, run.song), 0) << run.what;
        const int score = melodrift::GameManager::getInstance().getGameScore();
        const std::string file = folder.replays() + "run-000001.mdr";
        const auto recorded = melodrift::ReplayStore::load(file);
        ASSERT_TRUE(recorded) << run.what;
        EXPECT_EQ(recorded->outcome.score, score) << run.what;
        EXPECT_EQ(hasPause(file), run.paused) << run.what;
        const int songId = melodrift::SongDataManager::getInstance().getSongDataByIndex(run.song - 1).SongId;
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(folder.replays() + "best-" + std::to_string(songId) + ".mdr"))
            << run.what;
        const int coins = melodrift::LocalDataManager::getInstance().getCurUserData().Coin;

        EXPECT_EQ(replay(folder, file), 0) << run.what;
        EXPECT_EQ(melodrift::GameManager::getInstance().getGameScore(), score) << run.what;
        // A playback pays nothing, charges nothing and keeps no replay of itself.
        EXPECT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().Coin, coins) << run.what;
        EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(folder.replays() + "run-000002.mdr")) << run.what;
    }
}

// A run watched again from its result screen plays to the recorded score, says it is a replay,
// comes back to a result screen that pays nothing, and keeps no replay of itself.
TEST(ReplayScenario, WatchAgainReplaysTheRunAndPaysNothing)
{
    const std::string toWatch = "wait-node ImgBtn_Close 5\ntap-node ImgBtn_Close\nwait 0.5\n"
                                "tap-node ImgBtn_WatchAgain\nwait-scene GameScene 5\nexpect-node Text_Replay visible\n";
    const std::string back = "wait-scene GameRewardScene 400\nexpect-node Node_CoinRow hidden\n"
                             "expect-node ImgBtn_WatchAgain visible\nwait 3\nexpect-node ImgBtn_Close hidden\nquit\n";
    const std::string watch = toWatch + back;
    // The player's own keys and taps on the field change nothing of what is watched.
    std::string meddle;
    for (int i = 0; i < 25; ++i) meddle += "tap 89 330\ntap 267 330\ntap 445 330\ntap 623 330\nkey j\nwait 0.1\n";
    const struct {
        const char* what;
        std::string script;
        bool autoplay;
    } runs[] = {
        {"autoplay", "wait-scene GameScene 10\nwait-scene GameRewardScene 400\n" + watch, true},
        {"keys and a miss",
         kStart + "wait 0.9\nkey f\nwait 0.12\nkey j\nkey k\n" +
             "wait-node Node_Relive 30\ntap-node ImgBtn_Cancel\nwait-node Node_Confirm 2\n"
             "tap-node ImgBtn_Cancel\nwait-scene GameRewardScene 5\n" +
             watch,
         false},
        {"keys and a miss, watched under the player's own keys",
         kStart + "wait 0.9\nkey f\nwait 0.12\nkey j\nkey k\n" +
             "wait-node Node_Relive 30\ntap-node ImgBtn_Cancel\nwait-node Node_Confirm 2\n"
             "tap-node ImgBtn_Cancel\nwait-scene GameRewardScene 5\n" +
             toWatch + meddle + back,
         false},
        // The watching's own trip to the background: it goes on by itself on the way back.
        {"autoplay, watched through a trip to the background",
         "wait-scene GameScene 10\nwait-scene GameRewardScene 400\n" + toWatch + "wait 3\nbackground 2\n" + back, true},
        // Stopped early: the result screen shows the recorded run.
        {"autoplay, stopped by the pause button",
         "wait-scene GameScene 10\nwait-scene GameRewardScene 400\n" + toWatch + "wait 2\ntap-node ImgBtn_Pause\n" + back, true},
    };
    for (const auto& run : runs) {
        Folder folder;
        prepare(folder);
        ASSERT_EQ(record(folder, run.script, run.autoplay), 0) << run.what;
        const auto recorded = melodrift::ReplayStore::load(folder.replays() + "run-000001.mdr");
        ASSERT_TRUE(recorded) << run.what;
        // What the watching scored (or, stopped, what the run did).
        EXPECT_EQ(melodrift::GameManager::getInstance().getGameScore(), recorded->outcome.score) << run.what;
        EXPECT_EQ(melodrift::GameManager::getInstance().getStarNum(), recorded->outcome.stars) << run.what;
        // Paid once: the coins the first visit announced, one settlement, one play, one record.
        const auto events = tests::analyticsEvents(tests::readFile(folder.data() + "/analytics.jsonl"));
        const auto settlements =
            std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("show_Settlement ", 0) == 0; });
        EXPECT_EQ(settlements, 1) << run.what;
        const auto settlement =
            std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("show_Settlement ", 0) == 0; });
        ASSERT_NE(settlement, events.end()) << run.what;
        const size_t at = settlement->find("\"Coin_num\":");
        ASSERT_NE(at, std::string::npos) << *settlement;
        const int paid = std::stoi(settlement->substr(at + 11));
        const melodrift::UserData user = melodrift::LocalDataManager::getInstance().getCurUserData();
        EXPECT_EQ(user.Coin, 100 + paid) << run.what;
        EXPECT_EQ(user.PlayCount, 1) << run.what;
        EXPECT_EQ(melodrift::SongDataManager::getInstance().getSongDataByIndex(0).BestScore, recorded->outcome.score) << run.what;
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder.replays()))
            kept.push_back(entry.path().filename().string());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, (std::vector<std::string>{"best-10001.mdr", "run-000001.mdr"})) << run.what;
    }
}

// A run too busy to keep (more events than its recording holds) is not offered for watching,
// and neither is the run before it in its place.
TEST(ReplayScenario, WatchAgainIsNotOfferedForARunWhoseReplayWasNotKept)
{
    // A finger dragged on the field every frame of an autoplayed song.
    std::string flood = "press 300 600 3\n";
    for (int i = 0; i < 6000; ++i) flood += "move " + std::to_string(300 + i % 50) + " 600 3\n";
    flood += "release 300 600 3\n";
    Folder folder;
    prepare(folder);
    ASSERT_EQ(record(folder,
                     "wait-scene GameScene 10\nwait-scene GameRewardScene 400\nwait-node ImgBtn_Close 5\n"
                     "tap-node ImgBtn_Close\nwait 1\nexpect-node ImgBtn_WatchAgain visible\ntap-node ImgBtn_Replay\n"
                     "wait-scene GameScene 10\nwait 1\n" +
                         flood + "wait-scene GameRewardScene 400\nwait 2\nexpect-node ImgBtn_WatchAgain hidden\nquit\n",
                     true),
              0);
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(folder.replays() + "run-000001.mdr"));
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(folder.replays() + "run-000002.mdr"));
}

// The rows of a recorded autoplay run: when each is due and the columns of its tiles.
struct ChartRow {
    std::int64_t timeUs = 0;
    std::vector<int> columns;
    bool held = false;
};

std::vector<ChartRow> rowsOf(const melodrift::Replay& autoplay)
{
    std::vector<ChartRow> rows;
    const float columnWidth = autoplay.designWidth / 4.f;
    // The first touch is the start tile's.
    for (size_t i = 2; i < autoplay.events.size(); ++i) {
        const melodrift::ReplayEvent& e = autoplay.events[i];
        if (e.kind == melodrift::ReplayEvent::Kind::TouchEnded) {
            const auto began = std::find_if(autoplay.events.begin(), autoplay.events.begin() + static_cast<long>(i),
                                            [&](const melodrift::ReplayEvent& b) {
                                                return b.kind == melodrift::ReplayEvent::Kind::TouchBegan && b.id == e.id;
                                            });
            for (ChartRow& row : rows)
                if (row.timeUs == began->timeUs && e.timeUs != began->timeUs) row.held = true;
        }
        if (e.kind != melodrift::ReplayEvent::Kind::TouchBegan) continue;
        if (rows.empty() || rows.back().timeUs != e.timeUs) rows.push_back({e.timeUs, {}, false});
        rows.back().columns.push_back(static_cast<int>(e.x / columnWidth));
    }
    return rows;
}

// Taps just inside and just outside the edges of the bands: best within a quarter of a row
// from the line, good within three eighths, anything else on the tile scores one, and a tap
// off its touch area (a row from the line) finds nothing, so the row is missed. Keys are judged
// by time (the distance is the time off by the speed), touches by where they land.
TEST(ReplayScenario, TapsAtTheEdgesOfEveryBandAreJudgedByTheBands)
{
    Folder folder;
    prepare(folder);
    ASSERT_EQ(record(folder, "wait-scene GameScene 10\n" + kToTheEnd, true), 0);
    const auto autoplay = melodrift::ReplayStore::load(folder.replays() + "run-000001.mdr");
    ASSERT_TRUE(autoplay);
    const std::vector<ChartRow> rows = rowsOf(*autoplay);
    const float lineY = autoplay->events[0].y;
    const float rowHeight = autoplay->designHeight * 0.25f;
    const double speed = autoplay->speed;
    // The row under test: a short one with no other tile in its column within two rows' time
    // after it, so a late tap off its area lands on nothing; the rows before it are short too.
    size_t k = 0;
    for (size_t i = 0; i + 1 < rows.size() && !k; ++i) {
        if (rows[i].held) break;
        if (rows[i].columns.size() != 1) continue;
        const int column = rows[i].columns[0];
        const auto next = std::find_if(rows.begin() + static_cast<long>(i) + 1, rows.end(), [&](const ChartRow& r) {
            return std::count(r.columns.begin(), r.columns.end(), column) > 0;
        });
        if (next == rows.end() || (next->timeUs - rows[i].timeUs) / 1e6 * speed > 2.2 * rowHeight) k = i + 1;
    }
    ASSERT_GT(k, 0u) << "no row fits";
    const ChartRow& row = rows[k - 1];
    int before = 0;
    for (size_t i = 0; i + 1 < k; ++i) before += static_cast<int>(rows[i].columns.size());

    enum Judged { Best, Good, Other, Missed };
    const double ms = 1e-3;
    const float px = 1.f;
    const double bestTime = rowHeight * 0.25 / speed;
    const double goodTime = rowHeight * 0.375 / speed;
    const double areaTime = rowHeight / speed;
    const struct {
        const char* what;
        bool key;
        // Keys: seconds off the row's time; touches: design pixels above the line.
        double off;
        Judged judged;
    } cases[] = {
        {"key on time", true, 0.0, Best},
        {"key early, inside best", true, -bestTime + ms, Best},
        {"key early, outside best", true, -bestTime - ms, Good},
        {"key late, inside best", true, bestTime - ms, Best},
        {"key late, outside best", true, bestTime + ms, Good},
        {"key early, inside good", true, -goodTime + ms, Good},
        {"key early, outside good", true, -goodTime - ms, Other},
        {"key late, inside good", true, goodTime - ms, Good},
        {"key late, outside good", true, goodTime + ms, Other},
        {"key early, on the tile's area", true, -areaTime + ms, Other},
        {"key early, off the tile's area", true, -areaTime - ms, Missed},
        {"key late, on the tile's area", true, areaTime - ms, Other},
        {"key late, off the tile's area", true, areaTime + ms, Missed},
        {"touch on the line", false, 0.0, Best},
        {"touch above, inside best", false, rowHeight * 0.25 - px, Best},
        {"touch above, outside best", false, rowHeight * 0.25 + px, Good},
        {"touch below, inside best", false, -rowHeight * 0.25 + px, Best},
        {"touch below, outside best", false, -rowHeight * 0.25 - px, Good},
        {"touch above, inside good", false, rowHeight * 0.375 - px, Good},
        {"touch above, outside good", false, rowHeight * 0.375 + px, Other},
        {"touch below, inside good", false, -rowHeight * 0.375 + px, Good},
        {"touch below, outside good", false, -rowHeight * 0.375 - px, Other},
        {"touch above, on the tile's area", false, rowHeight - px, Other},
        {"touch above, off the tile's area", false, rowHeight + px, Missed},
        {"touch below, on the tile's area", false, -rowHeight + px, Other},
        {"touch below, off the tile's area", false, -rowHeight - px, Missed},
    };
    for (const auto& c : cases) {
        melodrift::Replay r = *autoplay;
        r.events.assign(autoplay->events.begin(), autoplay->events.begin() + 2);
        using Kind = melodrift::ReplayEvent::Kind;
        for (size_t i = 0; i + 1 < k; ++i) {
            for (const int column : rows[i].columns) {
                r.events.push_back({Kind::KeyDown, rows[i].timeUs, column, 0.f, 0.f});
                r.events.push_back({Kind::KeyUp, rows[i].timeUs + 20000, column, 0.f, 0.f});
            }
        }
        const int column = row.columns[0];
        if (c.key) {
            const std::int64_t at = row.timeUs + std::llround(c.off * 1e6);
            r.events.push_back({Kind::KeyDown, at, column, 0.f, 0.f});
            r.events.push_back({Kind::KeyUp, at + 20000, column, 0.f, 0.f});
        } else {
            const float x = (static_cast<float>(column) + 0.5f) * autoplay->designWidth / 4.f;
            const float y = lineY + static_cast<float>(c.off);
            r.events.push_back({Kind::TouchBegan, row.timeUs, 7, x, y});
            r.events.push_back({Kind::TouchEnded, row.timeUs + 20000, 7, x, y});
        }
        // The run ends at the first miss: the tested row's or the next one's.
        melodrift::ReplayOutcome& o = r.outcome;
        o = {};
        o.best = before + (c.judged == Best ? 1 : 0);
        o.good = c.judged == Good ? 1 : 0;
        o.other = c.judged == Other ? 1 : 0;
        o.misses = 1;
        o.score = 3 * before + (c.judged == Best ? 3 : c.judged == Good ? 2 : c.judged == Other ? 1 : 0);
        const std::string file = folder.dir.path() + "/edge.mdr";
        tests::writeFile(file, melodrift::writeReplay(r));
        EXPECT_EQ(replay(folder, file), 0) << c.what << ": scored " << melodrift::GameManager::getInstance().getGameScore()
                                           << " for " << o.score;
    }
}

// A key is judged by how far its row is from the line, the time off by the speed: keys just
// inside the best band at the recorded speed fall outside it on a faster field, keys just
// outside it fall inside on a slower one. The playback scrolls at the recorded speed and leaves
// the player's setting as it is.
TEST(ReplayScenario, APlaybackScrollsAtTheRecordedSpeedWhateverTheSettingIsNow)
{
    struct Case {
        const char* what;
        float recordedExtra;
        float nowExtra;
        // Keys late by this share of the best band's time at the recorded speed.
        double lateShare;
    };
    const Case cases[] = {
        {"faster now, keys inside best", 0.f, 150.f, 0.9},
        {"slower now, keys outside best", 120.f, 0.f, 1.1},
        {"the same now, keys inside best", 60.f, 60.f, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        prepare(folder);
        ASSERT_EQ(record(folder, "wait-scene GameScene 10\n" + kToTheEnd, true, 1, c.recordedExtra), 0);
        const auto autoplay = melodrift::ReplayStore::load(folder.replays() + "run-000001.mdr");
        ASSERT_TRUE(autoplay);
        const float songSpeed = melodrift::SongDataManager::getInstance().getSongDataByIndex(0).BlockSpeed;
        EXPECT_NEAR(autoplay->speed, songSpeed + c.recordedExtra, 0.001f);

        // The first short rows keyed late, then nothing: the next row is missed and ends the run.
        const std::vector<ChartRow> rows = rowsOf(*autoplay);
        const double late = c.lateShare * autoplay->designHeight * 0.25 * 0.25 / autoplay->speed;
        melodrift::Replay r = *autoplay;
        r.events.assign(autoplay->events.begin(), autoplay->events.begin() + 2);
        using Kind = melodrift::ReplayEvent::Kind;
        int keyed = 0;
        for (size_t i = 0; i < rows.size() && i < 8 && !rows[i].held; ++i) {
            const std::int64_t at = rows[i].timeUs + std::llround(late * 1e6);
            for (const int column : rows[i].columns) {
                r.events.push_back({Kind::KeyDown, at, column, 0.f, 0.f});
                r.events.push_back({Kind::KeyUp, at + 20000, column, 0.f, 0.f});
                ++keyed;
            }
        }
        ASSERT_GE(keyed, 3);
        const bool best = c.lateShare < 1.0;
        r.outcome = {};
        r.outcome.best = best ? keyed : 0;
        r.outcome.good = best ? 0 : keyed;
        r.outcome.misses = 1;
        r.outcome.score = (best ? 3 : 2) * keyed;
        const std::string file = folder.dir.path() + "/late.mdr";
        tests::writeFile(file, melodrift::writeReplay(r));

        EXPECT_EQ(replay(folder, file, c.nowExtra), 0) << "the recorded score and judgements";
        EXPECT_EQ(melodrift::GameManager::getInstance().getGameScore(), r.outcome.score);
        EXPECT_FLOAT_EQ(melodrift::GameManager::getInstance().getTileOffSpeed(), c.nowExtra);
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
