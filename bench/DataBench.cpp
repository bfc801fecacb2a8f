// Game data costs: building the catalogue from a 120-song list with a database row per song (the
// database is opened and closed around every lookup), and loading a 1,000-row chart plain and
// base64-encoded.
#include "engine/platform/FileUtils.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Director.h"
#include "game/catalogue/SongDataManager.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/ChartEncoding.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace melodrift;

// One data folder for the whole run: a catalogue, its database and the two charts.
const std::string& dataFolder()
{
    static const tests::TempDir dir;
    // The lambda runs once, on the first call, and later calls return the same folder. It uses
    // dir, which therefore has to be declared before it.
    static const bool ready = [] {
        auto& files = engine::FileUtils::getInstance();
        files.setWritablePath(dir.path());
        files.setSearchPaths({dir.path()});
        engine::Preferences::getInstance().open(dir.path() + "/prefs.json");
        engine::Director::getInstance().setFrameSize(engine::Size(720, 1280));

        std::string list = "SongIdx,SongId,SongName,AuthorName,UnlockType,UnlockValue,TileFile,MusicFile,Tempo,"
                           "SpeedAdjust,CountryId,IsEncrypt\n";
        char line[256];
        for (int i = 1; i <= 120; ++i) {
            // The values vary by row so that different cases occur. Row 30 gets UnlockType 2,
            // tempo 110, CountryId 1 and IsEncrypt 1; row 31 gets UnlockType 1 and starts
            // CountryId 2, as there are 30 songs to a country.
            std::snprintf(line, sizeof line, "%d,%d,Song %d,Melodrift,%d,%d,chart_%d,song_%d,%d,0,%d,%d\n", i, 10000 + i, i,
                          i % 5 == 0 ? 2 : 1, 200, i, i, 80 + i, (i - 1) / 30 + 1, i % 3 == 0);
            list += line;
            SongData record;
            // The same id as in the list row just written, so each of the 120 songs has a matching
            // record.
            record.SongId = 10000 + i;
            record.BestScore = i * 10;
            record.BestStarNum = i % 4;
            record.IsUnlock = true;
            LocalDataManager::getInstance().insertSongRecord(record);
        }
        files.writeStringToFile(list, dir.path() + "/SongList.csv");

        std::string chart = "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n";
        for (int row = 0; row < 1000; ++row) {
            // A row every 250, with one lane set in turn and a hold on each seventh row: row 7 has
            // time 3250, hold 750 and a tile in Lane4.
            std::snprintf(line, sizeof line, "%d,0,%d,%d,%d,%d,%d\n", 1500 + row * 250, row % 7 == 0 ? 750 : 0, row % 4 == 0,
                          row % 4 == 1, row % 4 == 2, row % 4 == 3);
            chart += line;
        }
        files.writeStringToFile(chart, dir.path() + "/chart_plain.csv");
        // Made from the plain file, which must be written by now, so both chart benchmarks load
        // the same 1,000 rows.
        return tests::encodeChartWithCoreutils(dir.path() + "/chart_plain.csv", dir.path() + "/chart_encoded.csv");
    }();
    (void)ready;
    return dir.path();
}

void BM_LoadAllSongs(benchmark::State& state)
{
    // Called ahead of the loop to keep the set-up out of the measured time.
    dataFolder();
    auto& songs = SongDataManager::getInstance();
    for (auto _ : state) {
        songs.loadAllSongs();
        benchmark::DoNotOptimize(songs.getAllSongList().size());
    }
    // Checked after many loads in a row, so a load that added to the old list instead of replacing
    // it would fail here too.
    if (songs.getAllSongList().size() != 120) state.SkipWithError("catalogue did not load");
}
BENCHMARK(BM_LoadAllSongs)->Unit(benchmark::kMillisecond);

void loadChart(benchmark::State& state, const char* file, int encrypted)
{
    dataFolder();
    SongData song;
    song.TileFile = file;
    song.IsEncrypt = encrypted;
    song.BlockSpeed = 640.f;
    for (auto _ : state) {
        // Each pass fills a new copy, so no load starts with the tiles of the one before. The
        // copying is part of the measured time.
        SongData copy = song;
        SongDataManager::getInstance().loadTileData(copy);
        if (copy.TileCount != 1000) state.SkipWithError("chart did not load");
        benchmark::DoNotOptimize(copy.TileList.data());
    }
}

// Both go through loadChart and differ only in the file and its flag, so the gap between their
// times is the price of the encoding.
void BM_LoadChartPlain(benchmark::State& state) { loadChart(state, "chart_plain.csv", 0); }
void BM_LoadChartEncoded(benchmark::State& state) { loadChart(state, "chart_encoded.csv", 1); }
BENCHMARK(BM_LoadChartPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadChartEncoded)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
