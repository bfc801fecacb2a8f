// The song catalogue: the list file merged with the database, difficulty, missing files, saved
// records, and charts plain and encoded.
#include "game/catalogue/SongDataManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/ChartEncoding.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace melodrift;

// The fixture catalogue on a 720 x 1280 design screen, so one tile row is 320 high.
class Catalogue : public ::testing::Test {
protected:
    // The frame size goes in before any chart is read, because tile heights and speeds are worked
    // out from it: 1280 / 4 = 320 per row. The user starts with 42 stars, a total that no records
    // here add up to, so a test can tell a recomputed total from one left alone.
    void SetUp() override
    {
        engine::Director::getInstance().setFrameSize(engine::Size(720, 1280));
        UserData user;
        user.id = 1;
        user.TotalStarNum = 42;
        LocalDataManager::getInstance().setCurUserData(user);
    }
    // Writes straight to the database and leaves the song manager out of it, so the record shows
    // up in the catalogue only once loadAllSongs merges it. Call it before that load.
    void saveRecord(int songId, bool unlocked, int stars, int score)
    {
        SongData record;
        record.SongId = songId;
        record.IsUnlock = unlocked;
        record.BestStarNum = stars;
        record.BestScore = score;
        LocalDataManager::getInstance().insertSongRecord(record);
    }

    tests::GameSandbox m_sandbox{{tests::dataFixtures()}};
    SongDataManager& m_songs = SongDataManager::getInstance();
};

TEST_F(Catalogue, FileMergedWithTheDatabase)
{
    saveRecord(10001, false, 2, 900); // free in the file, but the record says locked
    saveRecord(10004, false, 1, 40);  // played, then locked again
    saveRecord(10005, true, 3, 50);
    saveRecord(99999, true, 3, 70); // a song the list no longer has: no entry, no stars
    m_songs.loadAllSongs();
    ASSERT_EQ(m_songs.getAllSongList().size(), 5u);
    EXPECT_EQ(m_songs.getSongListName(), "SongList.csv");

    const SongData first = m_songs.getSongDataByIndex(0);
    EXPECT_EQ(first.SongIdx, 1);
    EXPECT_EQ(first.SongName, "Morning Steps");
    EXPECT_EQ(first.TileFile, "chart_plain.csv");
    EXPECT_EQ(first.MusicFile, "song_1.mp3");
    EXPECT_FALSE(first.IsUnlock);
    EXPECT_EQ(first.BestStarNum, 2);
    EXPECT_FLOAT_EQ(first.BlockSpeed, 640.f);
    // Worked from row height 320 and tempo 100: 320 * 100 / 30 = 1066.67, and 15.5 more gives
    // 1082.17.
    EXPECT_FLOAT_EQ(m_songs.getSongDataById(10002).BlockSpeed, 320.f * 100.f / 30.f + 15.5f);
    // Bundled songs are found through the search paths, later ones in the download folders.
    EXPECT_EQ(m_songs.getSongDataByIndex(2).TilePath, "");
    EXPECT_EQ(m_songs.getSongDataByIndex(3).TilePath, m_sandbox.writable() + "Tiles/");
    EXPECT_EQ(m_songs.getSongDataByIndex(4).MusicPath, m_sandbox.writable() + "Songs/");

    // The old 42 is overwritten by 2 + 1 + 3 = 6 from the listed songs. The 3 stars of 99999 would
    // make it 9, and they are left out.
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().TotalStarNum, 6);
    EXPECT_EQ(m_songs.getCountryStarNum(1), 5);
    EXPECT_EQ(m_songs.getCountryStarNum(2), 1);
    EXPECT_EQ(m_songs.getCountryUnlockSongNum(1), 1);
    EXPECT_EQ(m_songs.getPlayedSongNum(), 1);
    EXPECT_EQ(m_songs.getLockedSongList().size(), 4u);
    ASSERT_EQ(m_songs.getUnlockSongList().size(), 1u);
    EXPECT_EQ(m_songs.getUnlockSongList()[0].SongId, 10005);
}

TEST_F(Catalogue, DifficultyAndMissingSongs)
{
    m_songs.loadAllSongs();
    // Pins the edge between the upper two grades: 150 is still 2 and 151 is already 3.
    EXPECT_EQ(m_songs.getSongDifficulty(m_songs.getSongDataById(10002)), 1); // tempo 100
    EXPECT_EQ(m_songs.getSongDifficulty(m_songs.getSongDataById(10003)), 2); // 150
    EXPECT_EQ(m_songs.getSongDifficulty(m_songs.getSongDataById(10004)), 3); // 151
    // An unknown id, a negative index and 5, one past the last of five songs, each give a blank
    // entry instead of failing. Callers can tell it by SongId 0; note that UnlockType is 1 in it,
    // not 0.
    for (const SongData& none : {m_songs.getSongDataById(4242), m_songs.getSongDataByIndex(-1), m_songs.getSongDataByIndex(5)}) {
        EXPECT_EQ(none.SongId, 0);
        EXPECT_EQ(none.UnlockType, 1);
        EXPECT_TRUE(none.SongName.empty());
    }
}

TEST_F(Catalogue, MissingListLeavesCatalogueEmptyAndUserAlone)
{
    // The fixture folder drops out of the search, so the list file is not found. The load then has
    // to stop before it writes a star total, or a missing file would cost the player 42 stars.
    engine::FileUtils::getInstance().setSearchPaths({m_sandbox.writable()});
    m_songs.loadAllSongs();
    EXPECT_TRUE(m_songs.getAllSongList().empty());
    EXPECT_EQ(m_songs.getCountryStarNum(1), 0);
    EXPECT_EQ(m_songs.getSongDataByIndex(0).SongId, 0);
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().TotalStarNum, 42);
}

TEST_F(Catalogue, SavedSongUpdatesDatabaseAndList)
{
    m_songs.loadAllSongs();
    SongData song = m_songs.getSongDataById(10002);
    ASSERT_TRUE(m_songs.loadTileData(song));
    song.BestScore = 77;
    song.BestStarNum = 3;
    song.IsUnlock = true;
    m_songs.saveSongRecord(song);

    const SongData again = m_songs.getSongDataById(10002);
    EXPECT_EQ(again.BestScore, 77);
    EXPECT_EQ(again.TileCount, 4); // the chart came along
    EXPECT_EQ(LocalDataManager::getInstance().loadSongRecordById(10002).BestScore, 77);
    m_songs.updateAllSongsStarNum();
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().TotalStarNum, 3);
    // The list file has 10002 locked, so after a fresh merge the unlock can only have come from
    // the stored record.
    m_songs.loadAllSongs();
    EXPECT_TRUE(m_songs.getSongDataById(10002).IsUnlock);
}

TEST_F(Catalogue, ChartRowsAtRowHeight320AndSpeed640)
{
    std::vector<std::string> notes;
    engine::Log::setObserver([&notes](engine::LogLevel, const std::string& line) {
        if (line.find("long tile") != std::string::npos) notes.push_back(line);
    });
    m_songs.loadAllSongs();
    SongData song = m_songs.getSongDataById(10001);
    ASSERT_TRUE(m_songs.loadTileData(song));
    // The observer writes into the local list, so it is taken off before that list goes away and
    // before the second load, which would add the same note again.
    engine::Log::setObserver({});

    ASSERT_EQ(song.TileCount, 4);
    const auto& rows = song.TileList;
    EXPECT_FLOAT_EQ(rows[0].Time, 1.5f);
    EXPECT_FALSE(rows[0].IsLong);
    EXPECT_FLOAT_EQ(rows[0].Height, 320.f);
    EXPECT_EQ(rows[0].Lanes, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_FLOAT_EQ(rows[1].SubTime, 0.12f);
    EXPECT_TRUE(rows[1].IsLong);
    EXPECT_FLOAT_EQ(rows[1].Height, 640.f); // 1000 ms: two rows
    EXPECT_FLOAT_EQ(rows[2].Height, 160.f); // 250 ms: too short, logged and kept
    EXPECT_EQ(rows[3].Lanes, (std::vector<int>{1, 0, 0, 1}));
    ASSERT_EQ(notes.size(), 1u);
    // Row 3 counted from one is rows[2]: 0.25 s at speed 640 gives 160, half a row.
    EXPECT_EQ(notes[0], "Vantor error long tile height: 3-160.000000");

    // The loader appends: a second load of the same copy doubles the chart.
    m_songs.loadTileData(song);
    EXPECT_EQ(song.TileCount, 8);
}

// Because the loader appends, rows added before a failure would stay in the song; a failed load
// has to leave count and list as they were.
TEST_F(Catalogue, MissingChartChangesNothing)
{
    m_songs.loadAllSongs();
    SongData song = m_songs.getSongDataById(10004);
    EXPECT_FALSE(m_songs.loadTileData(song));
    EXPECT_EQ(song.TileCount, 0);
    EXPECT_TRUE(song.TileList.empty());
}

TEST_F(Catalogue, EncodedChartReadsLikeThePlainOne)
{
    m_songs.loadAllSongs();
    SongData plain = m_songs.getSongDataById(10001);
    ASSERT_TRUE(m_songs.loadTileData(plain));

    std::filesystem::create_directories(m_sandbox.writable() + "Tiles");
    ASSERT_TRUE(tests::encodeChartWithCoreutils(tests::dataFixtures() + "/chart_plain.csv",
                                                m_sandbox.writable() + "Tiles/chart_enc.csv"));

    // Starts from a fresh copy, since loading into plain would append and give 8 rows. Path, file
    // and flag are then set together: the first two lead to the encoded copy and IsEncrypt makes
    // the loader decode it.
    SongData song = m_songs.getSongDataById(10001);
    song.TilePath = m_sandbox.writable() + "Tiles/";
    song.TileFile = "chart_enc.csv";
    song.IsEncrypt = 1;
    ASSERT_TRUE(m_songs.loadTileData(song));
    ASSERT_EQ(song.TileCount, plain.TileCount);
    for (size_t i = 0; i < plain.TileList.size(); ++i) {
        // The floats can be compared exactly because both loads parse the same text.
        EXPECT_EQ(song.TileList[i].Time, plain.TileList[i].Time) << i;
        EXPECT_EQ(song.TileList[i].SubTime, plain.TileList[i].SubTime) << i;
        EXPECT_EQ(song.TileList[i].Height, plain.TileList[i].Height) << i;
        EXPECT_EQ(song.TileList[i].IsLong, plain.TileList[i].IsLong) << i;
        EXPECT_EQ(song.TileList[i].Lanes, plain.TileList[i].Lanes) << i;
    }
}

} // namespace
