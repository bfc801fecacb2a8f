// A new player's daily challenge on a fixed day, the whole program headless: from the song list
// to the calendar, today's song fetched from a content server and played to the end, the
// challenge result, and back to the calendar for the medal. The database and the preferences
// are read back afterwards.
#include "game/storage/CsvHelper.h"
#include "tests/support/ChartEncoding.h"
#include "tests/support/ContentServerProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using tests::writeFile;

// Wednesday 17 March 2027, noon UTC: the same day in every time zone within eleven hours of UTC.
constexpr const char* kNow = "1805284800";

// Every song of the catalogue on the server, each a short chart of single taps over its music.
void serveEverySong(const std::string& root, const std::string& work)
{
    melodrift::CsvHelper catalogue;
    ASSERT_TRUE(catalogue.loadCsvFile(MELODRIFT_BUILD_DIR "/content/SongList.csv", false));
    std::string chart = "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n";
    for (int i = 0; i <= 10; ++i) {
        const int lane = i % 4;
        chart += std::to_string(1000 + 500 * i) + ",0,0";
        for (int l = 0; l < 4; ++l) chart += l == lane ? ",1" : ",0";
        chart += "\n";
    }
    const std::string plain = work + "/chart.csv";
    const std::string encoded = work + "/chart.enc";
    writeFile(plain, chart);
    ASSERT_TRUE(tests::encodeChartWithCoreutils(plain, encoded));
    tests::SineTone tone;
    tone.seconds = 6.2;
    const std::vector<unsigned char> mp3 = tests::encodeSineMp3(tone);
    fs::create_directories(root + "/Tiles");
    fs::create_directories(root + "/Songs");
    for (unsigned row = 1; row < catalogue.getRowCount(); ++row) {
        const std::string tileFile = catalogue.getData(row, 6);
        // The bundled songs name their folder; they come with the game.
        if (tileFile.find('/') != std::string::npos) continue;
        const bool encrypted = std::atoi(catalogue.getData(row, 11)) != 0;
        fs::copy_file(encrypted ? encoded : plain, root + "/Tiles/" + tileFile + ".csv");
        ASSERT_TRUE(tests::writeBytes(root + "/Songs/" + catalogue.getData(row, 7) + ".mp3", mp3));
    }
}

int runGame(const std::vector<std::string>& extra)
{
    std::vector<std::string> args = {
        MELODRIFT_BUILD_DIR "/melodrift", "--headless", "--no-render", "--autoplay", "--ads", "none", "--now", kNow};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The rows a query returns, each as its columns' text.
std::vector<std::vector<std::string>> query(const std::string& database, const std::string& sql)
{
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int columns, char** values, char**) {
                std::vector<std::string> row;
                for (int i = 0; i < columns; ++i) row.emplace_back(values[i] ? values[i] : "");
                static_cast<std::vector<std::vector<std::string>>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

TEST(ChallengeScenario, ANewPlayerPlaysTodayGetsTheCoinsAndTheMedal)
{
    tests::TempDir dir;
    const std::string root = dir.path() + "/server";
    serveEverySong(root, dir.path());
    tests::ContentServerProcess server(root);
    ASSERT_GT(server.port(), 0);
    const std::string data = dir.path() + "/data";
    fs::create_directories(data);
    // Past the first-run tutorial, nothing else.
    writeFile(data + "/preferences.json", "{\"novice_step\": 2}");
    const std::string script = dir.path() + "/script.txt";
    writeFile(script, "wait-scene MainScene 30\n"
                      "tap-node ImgBtn_Challenge\n"
                      "wait-scene ChallengeScene 5\n"
                      "expect-text Text_Month March\n"
                      "tap-node ImgBtn_Play\n"
                      "wait-scene GameScene 100000\n"
                      "wait-scene CHLGRewardScene 600\n"
                      "wait 5\n"
                      "tap-node ImgBtn_Home\n"
                      "wait-scene ChallengeScene 5\n"
                      "wait 3\n"
                      "quit\n");
    ASSERT_EQ(runGame({"--data-dir", data, "--content-url", server.url(), "--time-url", server.url("time"), "--script", script}),
              0)
        << tests::readFile(data + "/melodrift.log");

    const std::string database = data + "/LocalData.db";
    EXPECT_EQ(query(database, "select Day from ChallengeRecord where Year=2027 and Month=3").size(), 31u);
    const auto today = query(database, "select BestScore, BestStar, IsFinish, IsEarned from ChallengeRecord where Year=2027 and "
                                       "Month=3 and Day=17");
    ASSERT_EQ(today.size(), 1u);
    EXPECT_GT(std::atoi(today[0][0].c_str()), 0);
    EXPECT_EQ(today[0][1], "3");
    EXPECT_EQ(today[0][2], "1");
    EXPECT_EQ(today[0][3], "1");
    // Five coins a star and one for each of the 15 to 20 bonus blocks, on a new player's 0.
    const auto user = query(database, "select Coin from UserRecord where id=1");
    ASSERT_EQ(user.size(), 1u);
    EXPECT_GE(std::atoi(user[0][0].c_str()), 15 + 15);
    EXPECT_LE(std::atoi(user[0][0].c_str()), 15 + 20);
    const std::string preferences = tests::readFile(data + "/preferences.json");
    EXPECT_NE(preferences.find("\"202703\": 1"), std::string::npos) << preferences;
    const std::string analytics = tests::readFile(data + "/analytics.jsonl");
    for (const char* event : {"show_Challenge", "click_challenge_play", "click_challenge_home"})
        EXPECT_NE(analytics.find(event), std::string::npos) << event;
}

} // namespace
