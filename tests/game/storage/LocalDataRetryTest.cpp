// Saves that fail on a real SQLite file: the player's newest values are kept and written once the
// file takes writes again, the screen is told when saving starts failing and when it works, and a
// row whose existence could not be read is neither inserted twice nor guessed at.
#include "game/storage/LocalDataManager.h"

#include "engine/input/NotificationCenter.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/SqliteShell.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace melodrift;
using tests::sqliteShell;

// Each test starts from a stored player with 500 coins, makes the real file refuse work, and then
// compares what the manager holds in memory with what the shell reads from disk.
class LocalDataRetry : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserData user;
        user.id = 1;
        user.Coin = 500;
        // The row must exist before a test adds its trigger, which fires on updates only. Saving
        // before the observers are added also keeps this write out of the counts.
        ASSERT_TRUE(local.updateUserData(user));
        db = local.getDatabasePath();
        auto& notes = engine::NotificationCenter::getInstance();
        notes.addObserver(this, LocalDataManager::kSaveFailedEvent, [this](const engine::Notification&) { ++failedNotes; });
        notes.addObserver(this, LocalDataManager::kSavedEvent, [this](const engine::Notification&) { ++savedNotes; });
    }
    // The observers hold a pointer to this fixture, and the notification centre outlives it, so
    // they must go before the fixture is destroyed.
    void TearDown() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    void setCoins(int coins, bool expectStored)
    {
        // Starting from the current record changes the coins alone and leaves the player's other
        // values as they are.
        UserData user = local.getCurUserData();
        user.Coin = coins;
        EXPECT_EQ(local.updateUserData(user), expectStored) << coins;
    }

    // Members are built in this order, so the sandbox is ready before the manager is fetched and
    // is torn down after the rest.
    tests::GameSandbox sandbox;
    LocalDataManager& local = LocalDataManager::getInstance();
    std::string db;
    int failedNotes = 0;
    int savedNotes = 0;
};

TEST_F(LocalDataRetry, NewestValueLandsOnceTheFileTakesWritesAgain)
{
    sqliteShell(db, "create trigger refuse before update on UserRecord begin select raise(abort, 'disk full'); end;");
    setCoins(600, false);
    setCoins(700, false);
    EXPECT_EQ(local.getCurUserData().Coin, 700) << "the game plays on with what the player has";
    EXPECT_TRUE(local.hasUnsavedWrites());
    local.retryPendingWrites();
    EXPECT_TRUE(local.hasUnsavedWrites());
    EXPECT_EQ(failedNotes, 1) << "told once, not at every try";
    EXPECT_EQ(savedNotes, 0);
    EXPECT_EQ(sqliteShell(db, "select Coin from UserRecord"), "500\n");

    sqliteShell(db, "drop trigger refuse;");
    // Only the newest value is written: 700 replaced the waiting 600, and the row goes from 500
    // straight to 700.
    local.retryPendingWrites();
    EXPECT_FALSE(local.hasUnsavedWrites());
    EXPECT_EQ(savedNotes, 1);
    EXPECT_EQ(sqliteShell(db, "select count(*), max(Coin) from UserRecord"), "1|700\n");
}

TEST_F(LocalDataRetry, WriteThatLandsOnItsOwnClearsTheWaitingOne)
{
    sqliteShell(db, "create trigger refuse before update on UserRecord begin select raise(abort, 'disk full'); end;");
    setCoins(600, false);
    sqliteShell(db, "drop trigger refuse;");
    setCoins(650, true);
    EXPECT_FALSE(local.hasUnsavedWrites());
    EXPECT_EQ(savedNotes, 1);
    // If the failed 600 were still waiting, this retry would write it over the newer 650.
    local.retryPendingWrites();
    EXPECT_EQ(sqliteShell(db, "select Coin from UserRecord"), "650\n");
}

TEST_F(LocalDataRetry, RowThatCouldNotBeLookedUpIsNotInsertedTwice)
{
    SongData song;
    song.SongId = 10003;
    song.BestScore = 80;
    ASSERT_TRUE(local.insertSongRecord(song));
    // Another connection holds the file: the look-up before the save fails.
    sqlite3* other = nullptr;
    sqlite3_open(db.c_str(), &other);
    // The exclusive lock blocks the manager's look-up as well as its write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int failures = local.getReadFailureCount();
    song.BestScore = 90;
    // Taking the failed look-up for "no row" would insert song 10003 again, and the table has no
    // unique rule on SongId to stop it.
    EXPECT_FALSE(local.insertSongRecord(song));
    // The counter lets a caller tell a failed read from a missing row, since both return an empty
    // record.
    EXPECT_GT(local.getReadFailureCount(), failures);
    EXPECT_EQ(local.loadSongRecordById(10003).SongId, 0) << "a failed read looks like no row";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    local.retryPendingWrites();
    EXPECT_FALSE(local.hasUnsavedWrites());
    EXPECT_EQ(sqliteShell(db, "select count(*), max(BestScore) from SongRecord"), "1|90\n");
}

TEST_F(LocalDataRetry, RefusedTransactionIsNotRetriedButABrokenOneIs)
{
    // Returning false is the callback's own refusal, so nothing is kept for later.
    EXPECT_FALSE(local.runTransactionOrRetry([] { return false; }));
    EXPECT_FALSE(local.hasUnsavedWrites());

    sqliteShell(db, "create trigger refuse before update on UserRecord begin select raise(abort, 'disk full'); end;");
    int runs = 0;
    EXPECT_FALSE(local.runTransactionOrRetry([this, &runs] {
        ++runs;
        // The callback reads the coins afresh on each run. After the rollback to 500 the second
        // run gives 525; without it, the 25 would be added twice and give 550.
        UserData user = local.getCurUserData();
        user.Coin += 25;
        local.updateUserData(user);
        return true;
    }));
    EXPECT_EQ(local.getCurUserData().Coin, 500) << "rolled back until it lands";
    sqliteShell(db, "drop trigger refuse;");
    local.retryPendingWrites();
    // The second retry must find nothing waiting, or the callback would run a third time.
    local.retryPendingWrites();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(sqliteShell(db, "select Coin from UserRecord"), "525\n");
    EXPECT_EQ(local.getCurUserData().Coin, 525);
}

} // namespace
