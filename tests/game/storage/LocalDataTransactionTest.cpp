// Writes that belong together, on a real SQLite file: a purchase's coins and its unlock land
// together or not at all, whether the body gives up or a statement fails half-way; while the
// transaction runs the file is held, and another connection's brief lock is waited out.
#include "game/storage/LocalDataManager.h"

#include "tests/support/GameSandbox.h"
#include "tests/support/SqliteShell.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

using namespace melodrift;
using tests::sqliteShell;

class LocalDataTransaction : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserData user;
        user.id = 1;
        user.Coin = 500;
        local.updateUserData(user);
        SongData song;
        song.SongId = 10002;
        local.insertSongRecord(song);
        local.loadAllElements();
        db = local.getDatabasePath();
    }

    // Spends 300 coins on song 10002 and element head 3, the way a purchase does.
    void buy()
    {
        UserData user = local.getCurUserData();
        user.Coin -= 300;
        local.updateUserData(user);
        SongData song = local.loadSongRecordById(10002);
        song.IsUnlock = true;
        local.insertSongRecord(song);
        ElementData head = local.getElementData(3, 1, 0);
        head.IsUnlock = 1;
        local.updateElementData(head);
    }

    std::string stored() const
    {
        return sqliteShell(db, "select Coin from UserRecord; select IsUnlock from SongRecord; "
                               "select count(*) from ElementRecord where eId=3 and IsUnlock=1");
    }

    tests::GameSandbox sandbox{{tests::dataFixtures()}};
    LocalDataManager& local = LocalDataManager::getInstance();
    std::string db;
};

TEST_F(LocalDataTransaction, CommitsEveryWriteAtOnceWhileHoldingTheFile)
{
    std::string seenDuring;
    int otherWriter = SQLITE_OK;
    const bool committed = local.runTransaction([&] {
        buy();
        // Another process sees nothing yet and cannot start a write of its own.
        seenDuring = stored();
        sqlite3* other = nullptr;
        sqlite3_open(db.c_str(), &other);
        otherWriter = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        return true;
    });
    EXPECT_TRUE(committed);
    EXPECT_EQ(seenDuring, "500\n0\n0\n");
    EXPECT_EQ(otherWriter, SQLITE_BUSY);
    EXPECT_EQ(stored(), "200\n1\n1\n");
    EXPECT_EQ(local.getCurUserData().Coin, 200);
    EXPECT_EQ(local.getElementData(3, 1, 0).IsUnlock, 1);
}

TEST_F(LocalDataTransaction, BodyGivingUpPutsFileAndMemoryBack)
{
    EXPECT_FALSE(local.runTransaction([&] {
        buy();
        return false;
    }));
    EXPECT_EQ(stored(), "500\n0\n0\n");
    EXPECT_EQ(local.getCurUserData().Coin, 500);
    EXPECT_EQ(local.getElementData(3, 1, 0).IsUnlock, 0);
    // The manager is usable again and writes on its own outside a transaction.
    buy();
    EXPECT_EQ(stored(), "200\n1\n1\n");
}

TEST_F(LocalDataTransaction, StatementFailingHalfWayLandsNothing)
{
    // The song's update fails after the coins were written; the element after it is never tried.
    sqliteShell(db, "create trigger refuse before update on SongRecord begin select raise(abort, 'disk said no'); end;");
    bool bodyFinished = false;
    EXPECT_FALSE(local.runTransaction([&] {
        buy();
        bodyFinished = true;
        return true;
    }));
    EXPECT_TRUE(bodyFinished);
    EXPECT_EQ(stored(), "500\n0\n0\n");
    EXPECT_EQ(local.getCurUserData().Coin, 500);
    EXPECT_EQ(local.getElementData(3, 1, 0).IsUnlock, 0);
}

TEST_F(LocalDataTransaction, InnerTransactionJoinsTheOuterOne)
{
    EXPECT_FALSE(local.runTransaction([&] {
        EXPECT_TRUE(local.runTransaction([&] {
            buy();
            return true;
        }));
        // A later part of the same change refuses: the inner purchase goes too.
        return local.runTransaction([] { return false; });
    }));
    EXPECT_EQ(stored(), "500\n0\n0\n");
    EXPECT_EQ(local.getCurUserData().Coin, 500);

    EXPECT_TRUE(local.runTransaction([&] {
        return local.runTransaction([&] {
            buy();
            return true;
        });
    }));
    EXPECT_EQ(stored(), "200\n1\n1\n");
}

TEST_F(LocalDataTransaction, WaitsOutAnotherConnectionsBriefLock)
{
    sqlite3* other = nullptr;
    sqlite3_open(db.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const bool committed = local.runTransaction([&] {
        buy();
        return true;
    });
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(committed);
    EXPECT_EQ(stored(), "200\n1\n1\n");
}

} // namespace
