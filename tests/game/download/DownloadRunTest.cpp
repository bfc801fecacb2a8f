// The real program fetching a song it is asked to play: killed in the middle of the music, it
// leaves nothing under the music's real name, and the next start fetches the song and plays it.
#include "game/storage/CsvHelper.h"
#include "tests/support/ChartEncoding.h"
#include "tests/support/ContentServerProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using tests::writeFile;

namespace fs = std::filesystem;

// The program, headless, playing song 4 from the given server; the script decides how long.
pid_t startGame(const std::string& dataDir, const tests::ContentServerProcess& server, const std::string& script)
{
    // The strings own the characters that argv points to, so this vector must stay unchanged and
    // alive until posix_spawn has returned.
    std::vector<std::string> args = {MELODRIFT_BUILD_DIR "/melodrift",
                                     "--headless",
                                     "--no-render",
                                     "--ads",
                                     "none",
                                     "--data-dir",
                                     dataDir,
                                     "--content-url",
                                     server.url(),
                                     "--time-url",
                                     server.url("time"),
                                     "--play",
                                     "4",
                                     "--script",
                                     script};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn reports failure through its return value. The -1 given back here is what the
    // ASSERT_GT on the process id catches.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Blocks until the process has ended. A process ended by a signal gives -1, so it cannot be
// mistaken for one that finished with exit code 0.
int waitExit(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DownloadRun, KilledMidDownloadLeavesNoHalfFileAndTheNextStartPlays)
{
    // Song 4 of the shipped catalogue, served from a folder of our own.
    melodrift::CsvHelper catalogue;
    ASSERT_TRUE(catalogue.loadCsvFile(MELODRIFT_BUILD_DIR "/content/SongList.csv", false));
    // File names are taken from the catalogue and only the extension is added, so the test follows
    // whatever song 4 is called there.
    const std::string tileFile = std::string(catalogue.getData(4, 6)) + ".csv";
    const std::string musicFile = std::string(catalogue.getData(4, 7)) + ".mp3";
    tests::TempDir dir;
    const std::string root = dir.path() + "/server";
    const std::string plain = dir.path() + "/chart.csv";
    writeFile(plain, "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n1000,0,0,1,0,0,0\n1500,0,0,0,1,0,0\n2000,0,0,0,0,1,0\n");
    fs::create_directories(root + "/Tiles");
    // A nonzero column 11 means the chart is served encoded; otherwise the plain text is copied as
    // it is.
    if (std::atoi(catalogue.getData(4, 11)) != 0)
        ASSERT_TRUE(tests::encodeChartWithCoreutils(plain, root + "/Tiles/" + tileFile));
    else fs::copy_file(plain, root + "/Tiles/" + tileFile);
    tests::SineTone tone;
    tone.seconds = 3.0;
    const std::vector<unsigned char> mp3 = tests::encodeSineMp3(tone);
    writeFile(root + "/Songs/" + musicFile, std::string(mp3.begin(), mp3.end()));
    const std::string data = dir.path() + "/data";
    const std::string music = data + "/Songs/" + musicFile;
    const std::string script = dir.path() + "/script.txt";

    {
        // A trickle, so the music is still coming when the game dies.
        tests::ContentServerProcess slow(root, {"--rate", "4000"});
        ASSERT_GT(slow.port(), 0);
        // The wait is far longer than the test needs, so that the game is ended by the kill and
        // not by its script.
        writeFile(script, "wait-scene GameScene 100000\n");
        const pid_t game = startGame(data, slow, script);
        ASSERT_GT(game, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The temporary file shows that the music has begun. The deadline of 10 seconds keeps a
        // game that never gets this far from hanging the test; the assertion after the kill then
        // reports it.
        while (!fs::exists(music + ".tmp") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // SIGKILL cannot be caught, so the game has no chance to tidy up and the disk stays as it
        // was at that moment.
        kill(game, SIGKILL);
        // The process must be gone before its folder is examined and handed to a second game.
        waitExit(game);
        ASSERT_TRUE(fs::exists(music + ".tmp"));
        EXPECT_TRUE(fs::exists(data + "/Tiles/" + tileFile));
        EXPECT_FALSE(fs::exists(music));
    }

    tests::ContentServerProcess server(root);
    ASSERT_GT(server.port(), 0);
    // The second game gets the same data folder, leftover included. Waiting for DownloadScene
    // first shows that the partial file was not taken for the finished music.
    writeFile(script, "wait-scene DownloadScene 5\nwait-scene GameScene 600\n");
    EXPECT_EQ(waitExit(startGame(data, server, script)), 0);
    // An exact size rules out both a file cut short and new bytes added to the old ones.
    EXPECT_EQ(fs::file_size(music), mp3.size());
    EXPECT_FALSE(fs::exists(music + ".tmp"));
}

} // namespace
