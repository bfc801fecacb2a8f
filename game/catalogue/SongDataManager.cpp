// The catalogue and chart loading.
#include "game/catalogue/SongDataManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/storage/CsvHelper.h"
#include "game/storage/LocalDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace melodrift {

namespace {

// One row of tiles is a quarter of the window height.
float rowHeight() { return engine::Director::getInstance().getWinSize().height * 0.25f; }

} // namespace

// Built on the first call and kept until the program ends. The catalogue is empty until
// loadAllSongs runs, so lookups before that give default songs.
SongDataManager& SongDataManager::getInstance()
{
    static SongDataManager* instance = [] {
        auto* manager = new SongDataManager();
        manager->init();
        return manager;
    }();
    return *instance;
}

// Leaves the current song index and the list name as they are.
void SongDataManager::init()
{
    m_songs.clear();
    m_BlockSpeed = 0.f;
}

// Reads the song list, lays the saved results over it and sums the stars on the way. Because user
// is a copy, a list that can't be loaded returns before the new total is handed over, and the user
// keeps the old one.
void SongDataManager::loadAllSongs()
{
    auto& local = LocalDataManager::getInstance();
    UserData user = local.getCurUserData();
    user.TotalStarNum = 0;
    m_songs.clear();
    m_SongListName = "SongList.csv";
    CsvHelper csv;
    if (!csv.loadCsvFile(m_SongListName.c_str(), false)) return;

    // The records in one query, not one per song; the first row of a song counts, as a lookup
    // by id would find it.
    std::unordered_map<int, SongData> records;
    for (SongData& record : local.loadAllSongRecords()) records.try_emplace(record.SongId, std::move(record));

    const float row = rowHeight();
    const std::string writable = engine::FileUtils::getInstance().getWritablePath();
    m_songs.reserve(csv.getRowCount());
    // Row 0 is skipped and each later row adds one song, so row i ends up at position i - 1.
    // Lookups by position rely on this order.
    for (unsigned i = 1; i < csv.getRowCount(); ++i) {
        SongData song;
        song.SongIdx = std::atoi(csv.getData(i, 0));
        song.SongId = std::atoi(csv.getData(i, 1));
        song.SongName = csv.getData(i, 2);
        song.AuthorName = csv.getData(i, 3);
        song.UnlockType = std::atoi(csv.getData(i, 4));
        song.UnlockValue = std::atoi(csv.getData(i, 5));
        song.TileFile = std::string(csv.getData(i, 6)) + ".csv";
        song.MusicFile = std::string(csv.getData(i, 7)) + ".mp3";
        song.Tempo = static_cast<float>(std::atoi(csv.getData(i, 8)));
        // With a window 1280 high a row is 320, and tempo 120 gives 320 * 120 / 30 = 1280, or four
        // rows a second, before the song's own correction from column 9 is added.
        song.BlockSpeed = row * song.Tempo / 30.f + static_cast<float>(std::atof(csv.getData(i, 9)));
        song.CountryId = std::atoi(csv.getData(i, 10));
        song.IsEncrypt = std::atoi(csv.getData(i, 11));
        // Only the starting value: a saved record below replaces it, for free songs as well.
        song.IsUnlock = song.UnlockType == SongUnlockFree;

        const auto found = records.find(song.SongId);
        if (found != records.end() && found->second.SongId >= 1) {
            const SongData& record = found->second;
            song.IsUnlock = record.IsUnlock;
            song.IsLike = record.IsLike;
            song.BestStarNum = record.BestStarNum;
            song.BestScore = record.BestScore;
            user.TotalStarNum += record.BestStarNum;
        }
        // The first three songs ship with the app; the rest are downloaded on demand.
        if (i >= 4) {
            song.TilePath = writable + "Tiles/";
            song.MusicPath = writable + "Songs/";
        }
        m_songs.push_back(std::move(song));
    }
    local.setCurUserData(user);
}

// Callers tell a miss by comparing the SongId of the result with the one they asked for, as
// saveSongRecord does.
SongData SongDataManager::getSongDataById(int songId) const
{
    for (const auto& song : m_songs)
        if (song.SongId == songId) return song;
    return SongData();
}

// Takes a position counted from 0, while callers hold song numbers counted from 1 and subtract
// one. Number 0 therefore arrives as -1 and gives a default song instead of reading outside the
// list.
SongData SongDataManager::getSongDataByIndex(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_songs.size())) return SongData();
    return m_songs[static_cast<size_t>(position)];
}

void SongDataManager::saveSongRecord(const SongData& song)
{
    LocalDataManager& local = LocalDataManager::getInstance();
    local.insertSongRecord(song);
    // Copied before the list changes, since the rollback handler needs the old entry to put back
    // when the surrounding transaction fails. Otherwise the catalogue would show a result that the
    // database doesn't hold.
    const SongData before = getSongDataById(song.SongId);
    if (before.SongId == song.SongId) local.onRollback([this, before] { updateSongList(before); });
    updateSongList(song);
}

// Replaces the first entry with this id. An unknown song is not added, so the list keeps its
// length and positions.
void SongDataManager::updateSongList(const SongData& song)
{
    for (auto& entry : m_songs) {
        if (entry.SongId == song.SongId) {
            entry = song;
            return;
        }
    }
}

// Limits belong to the easier level: tempo 100 gives 1, 101 and 150 give 2, and 151 gives 3.
int SongDataManager::getSongDifficulty(const SongData& song) const
{
    if (song.Tempo <= 100.f) return 1;
    if (song.Tempo <= 150.f) return 2;
    return 3;
}

int SongDataManager::getCountryStarNum(int countryId) const
{
    int stars = 0;
    for (const auto& song : m_songs)
        if (song.CountryId == countryId) stars += song.BestStarNum;
    return stars;
}

int SongDataManager::getCountryUnlockSongNum(int countryId) const
{
    int count = 0;
    for (const auto& song : m_songs)
        if (song.CountryId == countryId && song.IsUnlock) ++count;
    return count;
}

// Returns copies in catalogue order, so changing them does not touch the catalogue; changes go
// back through updateSongList.
std::vector<SongData> SongDataManager::getLockedSongList() const
{
    std::vector<SongData> locked;
    for (const auto& song : m_songs)
        if (!song.IsUnlock) locked.push_back(song);
    return locked;
}

std::vector<SongData> SongDataManager::getUnlockSongList() const
{
    std::vector<SongData> unlocked;
    for (const auto& song : m_songs)
        if (song.IsUnlock) unlocked.push_back(song);
    return unlocked;
}

// A song that was played but has no score above 0 is not counted.
int SongDataManager::getPlayedSongNum() const
{
    int count = 0;
    for (const auto& song : m_songs)
        if (song.IsUnlock && song.BestScore > 0) ++count;
    return count;
}

// Sums the whole catalogue again instead of adding a difference, so a better result for the same
// song can't count twice. The new result must already be in the list, as saveSongRecord leaves it.
void SongDataManager::updateAllSongsStarNum()
{
    int stars = 0;
    for (const auto& song : m_songs) stars += song.BestStarNum;
    auto& local = LocalDataManager::getInstance();
    UserData user = local.getCurUserData();
    user.TotalStarNum = stars;
    local.updateUserData(user);
}

// Empties the old chart first because loadTileData appends. One lane above 0 in any row is enough
// to pass. On failure the former chart is gone, so a caller must not go on with the song.
bool SongDataManager::loadPlayableChart(SongData& song)
{
    song.TileList.clear();
    song.TileCount = 0;
    if (!loadTileData(song)) return false;
    for (const SongTileData& row : song.TileList) {
        if (std::any_of(row.Lanes.begin(), row.Lanes.end(), [](int lane) { return lane > 0; })) return true;
    }
    engine::logWarning("Vantor chart has no tiles: %s%s", song.TilePath.c_str(), song.TileFile.c_str());
    return false;
}

// Adds one entry per chart row after the first. The song needs its BlockSpeed from loadAllSongs
// beforehand, as the height of long tiles depends on it.
bool SongDataManager::loadTileData(SongData& song)
{
    const std::string path = song.TilePath + song.TileFile;
    CsvHelper csv;
    if (!csv.loadCsvFile(path.c_str(), song.IsEncrypt != 0)) {
        engine::logWarning("Vantor load csv file error: %s", path.c_str());
        return false;
    }
    const float row = rowHeight();
    const float speed = song.BlockSpeed;
    for (unsigned i = 1; i < csv.getRowCount(); ++i) {
        SongTileData tile;
        // The chart holds milliseconds and the game works in seconds: 1500 becomes 1.5.
        tile.Time = static_cast<float>(std::atof(csv.getData(i, 0)) / 1000.0);
        tile.SubTime = static_cast<float>(std::atof(csv.getData(i, 1)) / 1000.0);
        const double hold = std::atof(csv.getData(i, 2)) / 1000.0;
        tile.IsLong = hold > 0;
        // A long tile is as tall as the distance the field scrolls while it is held.
        tile.Height = tile.IsLong ? static_cast<float>(hold / (row / speed) * row) : row;
        // Tolerated: such a row still plays, so this is a note for the chart's author, not a warning.
        if (tile.Height < row) engine::log("Vantor error long tile height: %d-%f", i, static_cast<double>(tile.Height));
        // The four lanes follow the three time columns, so lane 0 is column 3 and lane 3 is column
        // 6.
        for (int lane = 0; lane < 4; ++lane)
            tile.Lanes[static_cast<size_t>(lane)] = std::atoi(csv.getData(i, 3u + static_cast<unsigned>(lane)));
        song.TileList.push_back(std::move(tile));
    }
    // Counts rows, not tiles: a row with tiles in two lanes adds one.
    song.TileCount = static_cast<int>(song.TileList.size());
    return true;
}

} // namespace melodrift
