// Damaged database files as a kill or a failing card leaves them: at the first opening the
// player's rows go into a fresh file, the damaged one is kept beside it, and saves work again.
#include "game/storage/LocalDataManager.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/SqliteShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace melodrift;
using tests::sqliteShell;

constexpr size_t kPage = 4096;

// The bytes of a returning player's database as the game wrote it: 250 coins and 2,000 song
// records, with one free page at its end (a table made and dropped).
std::string playersDatabase()
{
    tests::GameSandbox first;
    LocalDataManager& local = LocalDataManager::getInstance();
    UserData user;
    user.id = 1;
    user.Coin = 250;
    user.CountryId = 2;
    local.insertUserRecord(user);
    SongData song;
    song.SongId = 1;
    local.insertSongRecord(song);
    const std::string db = local.getDatabasePath();
    sqliteShell(db, "insert into SongRecord (SongId, BestScore, BestStarNum, IsUnlock) select value, value * 10, 3, 1 "
                    "from generate_series(2, 2000); create table Scratch (x); insert into Scratch values (1); drop "
                    "table Scratch;");
    return engine::FileUtils::getInstance().getStringFromFile(db);
}

class DatabaseSalvage : public ::testing::Test {
protected:
    // The game starts on damaged as its database.
    void launchOn(const std::string& damaged)
    {
        original = damaged;
        sandbox.write("LocalData.db", damaged);
        db = local.getDatabasePath();
        user = local.loadUserRecordById(1);
    }

    std::string stored(const std::string& sql) const { return sqliteShell(db, sql); }
    std::string keptBeside() const { return engine::FileUtils::getInstance().getStringFromFile(db + ".corrupt-1798761600"); }

    const std::string healthy = playersDatabase();
    tests::GameSandbox sandbox;
    LocalDataManager& local = LocalDataManager::getInstance();
    std::string db;
    std::string original;
    UserData user;
};

TEST_F(DatabaseSalvage, FileCutShortByItsLastPageKeepsEveryRow)
{
    ASSERT_GT(healthy.size(), 4 * kPage);
    launchOn(healthy.substr(0, healthy.size() - kPage));
    EXPECT_EQ(user.id, 1);
    EXPECT_EQ(user.Coin, 250);
    EXPECT_EQ(user.CountryId, 2);
    EXPECT_EQ(stored("select count(*), sum(BestScore) from SongRecord"), "2000|20009990\n");
    EXPECT_EQ(stored("pragma quick_check"), "ok\n");
    EXPECT_EQ(keptBeside(), original);
}

TEST_F(DatabaseSalvage, DamageInsideOneTableIsFoundAndTheRestKept)
{
    // A page in the middle of the song records turned to rubbish.
    std::string damaged = healthy;
    const size_t page = (damaged.size() / kPage) / 2;
    for (size_t i = 0; i < kPage; ++i) damaged[page * kPage + i] = static_cast<char>(0xA5 ^ (i * 7));
    launchOn(damaged);
    EXPECT_EQ(user.Coin, 250);
    EXPECT_EQ(stored("pragma quick_check"), "ok\n");
    // One page holds some 250 records: only those are lost, those after it are found again.
    const int songs = std::stoi(stored("select count(*) from SongRecord"));
    EXPECT_GE(songs, 1700);
    EXPECT_LT(songs, 2000);
    EXPECT_EQ(stored("select max(SongId) from SongRecord"), "2000\n");
    EXPECT_EQ(keptBeside(), original);
    // Saves into the damaged table failed every time before; now they land.
    SongData song;
    song.SongId = 5000;
    song.BestScore = 70;
    EXPECT_TRUE(local.insertSongRecord(song));
    EXPECT_EQ(local.loadSongRecordById(5000).BestScore, 70);
    EXPECT_FALSE(local.hasUnsavedWrites());
}

TEST_F(DatabaseSalvage, SoundFileIsLeftAsItIs)
{
    launchOn(healthy);
    EXPECT_EQ(user.Coin, 250);
    EXPECT_FALSE(std::filesystem::exists(db + ".corrupt-1798761600"));
    EXPECT_EQ(stored("select count(*) from SongRecord"), "2000\n");
}

} // namespace
