// Start-up as a player meets it: the program launched headless on a fresh writable folder, the
// loading screen's frames, until the song list has flown in and takes touches. Goal: under
// 1.5 s of wall time, and a catalogue of 10,000 songs at most 1.5 times the launch with 120.
// Each size gets a catalogue made from the build's own rows (new ids, the same files) and a
// database row for every song, as a player who has played them all has.
#include "desktop/DesktopRunner.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/AppDelegate.h"
#include "game/core/GDataManager.h"
#include "game/menus/MainScene.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Loading screen to the list; the list lets go of touches once its rows have entered.
bool listIsInteractive()
{
    auto* scene = dynamic_cast<melodrift::MainScene*>(engine::Director::getInstance().getRunningScene());
    return scene && scene->getTableView() && scene->getTableView()->isTouchEnabled();
}

std::vector<std::string> builtSongRows(std::string& header)
{
    std::ifstream in(std::string(MELODRIFT_CONTENT_DIR) + "/SongList.csv");
    std::vector<std::string> rows;
    std::getline(in, header);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) rows.push_back(line);
    return rows;
}

// The build's content with a SongList.csv of songs rows, and a LocalData.db holding a record for
// each, to be copied into every run's fresh writable folder.
class Catalogue {
public:
    explicit Catalogue(int songs)
    {
        for (const auto& entry : fs::directory_iterator(MELODRIFT_CONTENT_DIR)) {
            if (entry.path().filename() != "SongList.csv")
                fs::create_directory_symlink(entry.path(), content() + "/" + entry.path().filename().string());
        }
        std::string header;
        const std::vector<std::string> rows = builtSongRows(header);
        std::ofstream list(content() + "/SongList.csv");
        list << header << "\n";
        std::vector<int> ids;
        for (int i = 0; i < songs; ++i) {
            // SongIdx and SongId are the first two fields; the rest stays the built row's.
            const std::string& row = rows[static_cast<size_t>(i) % rows.size()];
            const std::string rest = row.substr(row.find(',', row.find(',') + 1));
            ids.push_back(i < static_cast<int>(rows.size()) ? std::stoi(row.substr(row.find(',') + 1)) : 100000 + i);
            list << (i + 1) << "," << ids.back() << rest << "\n";
        }
        writeRecords(ids);
    }
    std::string content() const { return m_dir.path() + "/content"; }
    std::string database() const { return m_dir.path() + "/LocalData.db"; }

private:
    void writeRecords(const std::vector<int>& ids)
    {
        auto& files = engine::FileUtils::getInstance();
        files.setWritablePath(m_dir.path() + "/");
        melodrift::LocalDataManager::getInstance().createSongRecordTable();
        sqlite3* db = nullptr;
        sqlite3_open(database().c_str(), &db);
        std::ostringstream sql;
        sql << "begin;";
        for (int id : ids)
            sql << "insert into SongRecord (SongId, SongName, AuthorName, BestStarNum, BestScore, IsLike, IsUnlock, "
                   "CreateTime, UpdateTime) values ("
                << id << ", 'Song', 'Author', 1, 500, 0, 1, '0', '0');";
        sql << "commit;";
        sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    tests::TempDir m_dir;
    bool m_contentMade = fs::create_directory(m_dir.path() + "/content");
};

const Catalogue& catalogue(int songs)
{
    static std::map<int, std::unique_ptr<Catalogue>> made;
    auto& entry = made[songs];
    if (!entry) entry = std::make_unique<Catalogue>(songs);
    return *entry;
}

void BM_LaunchToInteractiveSongList(benchmark::State& state)
{
    const Catalogue& songs = catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        tests::TempDir dir;
        auto& files = engine::FileUtils::getInstance();
        files.createDirectory(dir.path() + "/data");
        files.writeStringToFile("{\"novice_step\": 2}", dir.path() + "/data/preferences.json");
        fs::copy_file(songs.database(), dir.path() + "/data/LocalData.db");
        files.writeStringToFile("wait-scene MainScene 5\n", dir.path() + "/script.txt");
        desktop::CommandLine options;
        options.headless = true;
        options.contentDir = songs.content();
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
BENCHMARK(BM_LaunchToInteractiveSongList)->Arg(120)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
