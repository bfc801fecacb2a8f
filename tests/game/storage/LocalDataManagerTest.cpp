// The local database on real SQLite files: schema and upgrades, player, song, challenge and
// element records, and a file that is not a database.
#include "game/storage/LocalDataManager.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/SqliteShell.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

namespace {

using namespace melodrift;

using tests::sqliteShell;

// SQLite keeps the statement as written but with its leading keywords upper-cased.
std::string stored(std::string statement)
{
    // The 12 characters replaced are exactly "create table", so the statement passed in must begin
    // with those words. The line break added below matches the one the shell prints after its
    // output.
    statement.replace(0, 12, "CREATE TABLE");
    return statement + "\n";
}

// The whole text of each statement is compared, so a change in column order, declared type or
// spacing fails here even if the tables would still work.
TEST(LocalDatabase, FreshSchemaIsTheFourStatements)
{
    tests::GameSandbox sandbox;
    auto& local = LocalDataManager::getInstance();
    // A first load finds no table, makes it, and reads zeros.
    const UserData none = local.loadUserRecordById(1);
    // An id of 0 is how a caller sees that the player has no row yet.
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.Coin, 0);
    local.createSongRecordTable();
    local.createElementRecordTable();
    local.createChallengeRecordTable();

    const std::string db = local.getDatabasePath();
    // AverageRate and Vibration stand last; they are the two columns that the old table in
    // OldUserTableGainsRateAndVibration lacks.
    EXPECT_EQ(sqliteShell(db, ".schema UserRecord"),
              stored("create table UserRecord (id integer primary key autoincrement, Coin integer, CountryId integer, "
                     "BlockHeadId integer, BlockColorId integer, AnimalId integer, LastSignTime long, SingCount "
                     "integer, IsGetSignAnimal integer, UsedStarNum integer, EffectEnable integer, CreateTime text, "
                     "UpdateTime text, AverageRate double, Vibration integer);"));
    EXPECT_EQ(sqliteShell(db, ".schema SongRecord"),
              stored("create table SongRecord (id integer primary key autoincrement, SongId integer, SongName text, "
                     "AuthorName text, BestStarNum integer, BestScore integer, IsLike integer, IsUnlock integer, "
                     "CreateTime text, UpdateTime text);"));
    EXPECT_EQ(sqliteShell(db, ".schema ElementRecord"),
              stored("create table ElementRecord (id integer primary key autoincrement, eId integer, eType integer, "
                     "CountryId integer, IsUnlock integer, IsInUse integer, CreateTime text, UpdateTime text);"));
    EXPECT_EQ(sqliteShell(db, ".schema ChallengeRecord"),
              stored("create table ChallengeRecord (id integer primary key autoincrement, Year integer, Month "
                     "integer, Day integer, SongId integer, BestScore integer, BestStar integer, CountryId integer, "
                     "IsUnlock integer, IsFinish integer, IsEarned integer, CreateTime text, UpdateTime text);"));
}

TEST(LocalDatabase, FirstLaunchLeavesOneDefaultPlayerRow)
{
    tests::GameSandbox sandbox;
    auto& local = LocalDataManager::getInstance();
    // The loading screen's order: save the loaded (empty) record with the language, then fill in
    // the first-run defaults when it had no row.
    UserData user = local.loadUserRecordById(1);
    // UserRecord has no column for the language, so this value cannot show up in the row checked
    // at the end.
    user.LanguageId = 2;
    local.updateUserData(user);
    user = local.getCurUserData();
    // Saving the empty record must leave the id in memory below 1, since that is the sign on which
    // the defaults are filled in. If the save gave it an id, a new player would miss them.
    ASSERT_LT(user.id, 1);
    user.id = 1;
    user.CountryId = user.BlockHeadId = user.BlockColorId = user.AnimalId = 1;
    user.EffectEnable = user.Vibration = 1;
    local.insertUserRecord(user);
    local.setCurUserData(user);

    // The query has no filter, so the single line of output also proves there is a single row. A
    // row left behind by the earlier save of the empty record would print a second line.
    EXPECT_EQ(sqliteShell(local.getDatabasePath(),
                          "select id, Coin, CountryId, BlockHeadId, BlockColorId, AnimalId, EffectEnable, Vibration "
                          "from UserRecord"),
              "1|0|1|1|1|1|1|1\n");
}

TEST(LocalDatabase, OldUserTableGainsRateAndVibration)
{
    tests::GameSandbox sandbox;
    auto& local = LocalDataManager::getInstance();
    // The shell builds the old table before the manager's first load, so that load has to upgrade
    // an existing table and not create a new one.
    const std::string db = local.getDatabasePath();
    // The table as an earlier version made it, with the player's row.
    sqliteShell(db, "create table UserRecord (id integer primary key autoincrement, Coin integer, CountryId integer, "
                    "BlockHeadId integer, BlockColorId integer, AnimalId integer, LastSignTime long, SingCount "
                    "integer, IsGetSignAnimal integer, UsedStarNum integer, EffectEnable integer, CreateTime text, "
                    "UpdateTime text); insert into UserRecord (Coin, CountryId, BlockHeadId, BlockColorId, AnimalId, "
                    "LastSignTime, SingCount, IsGetSignAnimal, UsedStarNum, EffectEnable) values (250, 2, 3, 1, 1, "
                    "0, 4, 1, 0, 1);");
    const UserData user = local.loadUserRecordById(1);
    EXPECT_EQ(user.id, 1);
    EXPECT_EQ(user.Coin, 250);
    EXPECT_EQ(user.SingCount, 4);
    EXPECT_TRUE(user.IsGetSignAnimal);
    // The old row has no value for either new column. The rate reads as 0, while vibration reads
    // as 1, the same value a first launch sets, so a returning player finds it switched on.
    EXPECT_EQ(user.AverageRate, 0.f);
    EXPECT_EQ(user.Vibration, 1);
    // A second pass finds both columns and adds nothing.
    local.createUserRecordTable();
    // The old table has 13 columns, id included, and the two new ones make 15. Adding either of
    // them again would be an error in SQLite, so the pass must look before it adds.
    EXPECT_EQ(sqliteShell(db, "select count(*) from pragma_table_info('UserRecord')"), "15\n");
}

TEST(LocalDatabase, UserRecordRoundTripsPast2038)
{
    tests::GameSandbox sandbox;
    auto& local = LocalDataManager::getInstance();
    UserData user;
    user.id = 1;
    user.Coin = 1234;
    user.CountryId = 3;
    // This is above 2147483647, the largest signed 32-bit value, which runs out in January 2038.
    // Passing through a 32-bit int anywhere on the way would turn it negative.
    user.LastSignTime = 4102444800LL; // 2100-01-01
    // 2.5 has an exact binary form, so it survives the trip from float to the double column and
    // back, and the check below can ask for equality.
    user.AverageRate = 2.5f;
    // Zero differs from the 1 that an upgraded row gets, so this shows that a stored "off" is not
    // replaced by that default.
    user.Vibration = 0;
    user.EffectEnable = 1;
    local.updateUserData(user);
    EXPECT_EQ(local.getCurUserData().Coin, 1234);
    const UserData back = local.loadUserRecordById(1);
    EXPECT_EQ(back.id, 1);
    EXPECT_EQ(back.LastSignTime, 4102444800LL);
    EXPECT_EQ(back.AverageRate, 2.5f);
    EXPECT_EQ(back.Vibration, 0);
    EXPECT_EQ(back.CountryId, 3);
    // SQLite gives a column declared as long numeric affinity, so a whole number is kept as an
    // integer. Asking the shell checks the file itself and not a value the manager may hold in
    // memory.
    EXPECT_EQ(sqliteShell(local.getDatabasePath(), "select typeof(LastSignTime), LastSignTime from UserRecord"),
              "integer|4102444800\n");
}

// The insert methods update the row when the record is already stored. Each query pairs a count
// with a maximum: the count shows that no second row was made, the maximum that the newer value
// was written.
TEST(LocalDatabase, SavingTwiceUpdatesOneRow)
{
    tests::GameSandbox sandbox;
    auto& local = LocalDataManager::getInstance();
    const std::string db = local.getDatabasePath();

    UserData user;
    user.id = 1;
    local.insertUserRecord(user);
    user.Coin = 99;
    local.insertUserRecord(user);
    EXPECT_EQ(sqliteShell(db, "select count(*), max(Coin) from UserRecord"), "1|99\n");

    SongData song;
    // The record is matched by SongId; the table's own id column is numbered by SQLite and plays
    // no part in this test.
    song.SongId = 10002;
    song.BestScore = 10;
    local.insertSongRecord(song);
    song.BestScore = 30;
    song.BestStarNum = 2;
    song.IsLike = true;
    local.insertSongRecord(song);
    EXPECT_EQ(sqliteShell(db, "select count(*), max(BestScore) from SongRecord"), "1|30\n");
    const SongData record = local.loadSongRecordById(10002);
    EXPECT_EQ(record.BestStarNum, 2);
    EXPECT_TRUE(record.IsLike);
    // A song without a record comes back with SongId 0, so callers have to check that field before
    // using the rest.
    EXPECT_EQ(local.loadSongRecordById(777).SongId, 0);

    ElementData element;
    element.eId = 2;
    element.eType = 1;
    local.insertElementRecord(element);
    element.IsUnlock = 1;
    local.insertElementRecord(element);
    EXPECT_EQ(sqliteShell(db, "select count(*), max(IsUnlock) from ElementRecord"), "1|1\n");

    // The second save has the same date and song and differs only in its result, so it must land
    // on the row of the first.
    ChallengeData day;
    day.Year = 2027;
    day.Month = 1;
    day.Day = 5;
    day.SongId = 10001;
    local.insertChallengeRecord(day);
    day.BestStar = 3;
    day.IsFinish = true;
    local.insertChallengeRecord(day);
    EXPECT_EQ(sqliteShell(db, "select count(*), max(BestStar) from ChallengeRecord"), "1|3\n");
}

TEST(LocalDatabase, MonthOfChallengeDaysInTableOrder)
{
    tests::GameSandbox sandbox;
    auto& local = LocalDataManager::getInstance();
    // The days go in out of order so that the result shows whether it was sorted: the month comes
    // back as 3, 1, 2, the order of insertion. A caller that needs calendar order must sort it.
    for (int d : {3, 1, 2}) {
        ChallengeData day;
        day.Year = 2027;
        day.Month = 2;
        day.Day = d;
        day.IsEarned = d == 1;
        local.insertChallengeRecord(day);
    }
    // March 1 shares its year and day with a February row, so only the month can keep it out of
    // the list.
    ChallengeData other;
    other.Year = 2027;
    other.Month = 3;
    other.Day = 1;
    local.insertChallengeRecord(other);

    const auto month = local.loadMonthChallengeRecord(2027, 2);
    ASSERT_EQ(month.size(), 3u);
    EXPECT_EQ(month[0].Day, 3);
    EXPECT_EQ(month[1].Day, 1);
    EXPECT_TRUE(month[1].IsEarned);
    EXPECT_EQ(local.loadChallengeRecordByDate(2027, 2, 2).Day, 2);
    // No April row exists, and a Year of 0 says so.
    EXPECT_EQ(local.loadChallengeRecordByDate(2027, 4, 2).Year, 0);
}

TEST(LocalDatabase, FileThatIsNotADatabaseIsMovedAside)
{
    tests::GameSandbox sandbox;
    const std::string junk = "this was never a database, but it might still matter to someone\n";
    // The junk has to be in place before the manager first opens the database. The insert below
    // must then succeed on a fresh file without the caller doing anything about it.
    sandbox.write("LocalData.db", junk);
    auto& local = LocalDataManager::getInstance();
    UserData user;
    user.id = 1;
    user.Coin = 5;
    local.insertUserRecord(user);
    EXPECT_EQ(local.loadUserRecordById(1).Coin, 5);

    // The suffix is 2027-01-01 00:00 UTC in seconds. DatabaseSalvageTest.cpp spells out the same
    // name, so a change to its form must be made in both places.
    const std::string aside = local.getDatabasePath() + ".corrupt-1798761600";
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(aside), junk);
}

TEST(LocalDatabase, ElementListMergesTheDatabase)
{
    tests::GameSandbox sandbox({tests::dataFixtures()});
    auto& local = LocalDataManager::getInstance();
    // The row is stored before the list is loaded, because loadAllElements is the step that
    // combines the two sources.
    ElementData owned;
    owned.eId = 2;
    owned.eType = 1;
    owned.IsUnlock = 1;
    owned.IsInUse = 1;
    local.insertElementRecord(owned);

    local.loadAllElements();
    ASSERT_EQ(local.getAllElements().size(), 11u);
    const ElementData head2 = local.getElementData(2, 1, 0);
    // ElementRecord has no columns for the unlock type and value, so these two can only come from
    // the list file, while ownership and use come from the row.
    EXPECT_EQ(head2.UnlockType, 2);
    EXPECT_EQ(head2.UnlockValue, 300);
    EXPECT_EQ(head2.IsUnlock, 1); // the database wins over the file
    EXPECT_EQ(head2.IsInUse, 1);
    EXPECT_EQ(local.getElementData(1, 1, 0).IsUnlock, 1);

    // An unknown element comes back as a filled-in default, not as an error. Its UnlockType of 1
    // looks like real data, so eId 0 is what tells it apart.
    const ElementData missing = local.getElementData(9, 1, 0);
    EXPECT_EQ(missing.eId, 0);
    EXPECT_EQ(missing.UnlockType, 1);

    // Head 4 is the sign-in's, head 5 a task's; colour 4 is fair game.
    auto ids = [](const std::vector<ElementData>& list) {
        std::vector<int> out;
        for (const auto& e : list) out.push_back(e.eId);
        return out;
    };
    // Heads 1 and 2 are left out because they are owned, heads 4 and 5 because they are earned in
    // other ways, which leaves 3.
    EXPECT_EQ(ids(local.getLockedElementList(1)), (std::vector<int>{3}));
    EXPECT_EQ(ids(local.getLockedElementList(2)), (std::vector<int>{4}));
    EXPECT_EQ(ids(local.getLockedElementList(7)), (std::vector<int>{6}));

    // The test stored a row for head 2 only, so this update must get head 3 into the table as well
    // as into memory. Otherwise the reload below would bring back the locked state from the file.
    ElementData bought = local.getElementData(3, 1, 0);
    bought.IsUnlock = 1;
    local.updateElementData(bought);
    EXPECT_EQ(local.loadElementRecord(3, 1, 0).IsUnlock, 1);
    local.loadAllElements();
    EXPECT_EQ(local.getElementData(3, 1, 0).IsUnlock, 1);
}

TEST(LocalDatabase, MissingOrHeaderOnlyElementListIsEmpty)
{
    tests::GameSandbox sandbox;
    // The search path is added before the list exists, so the first load meets a missing file and
    // the second a file with nothing but its header. Both must give an empty list.
    engine::FileUtils::getInstance().addSearchPath(sandbox.writable());
    auto& local = LocalDataManager::getInstance();
    local.loadAllElements();
    EXPECT_TRUE(local.getAllElements().empty());
    sandbox.write("db/ElementList.csv", "eId,eType,CountryId,UnlockType,UnlockValue\n");
    local.loadAllElements();
    EXPECT_TRUE(local.getAllElements().empty());
    EXPECT_EQ(local.getElementData(1, 1, 0).UnlockType, 1);
}

} // namespace

namespace {

TEST(LocalDatabase, ShippedElementListHasEveryItem)
{
    // This reads the content folder of the build, not the test fixtures, so that folder must have
    // been produced before the test runs.
    tests::GameSandbox sandbox({std::string(MELODRIFT_BUILD_DIR) + "/content"});
    auto& local = melodrift::LocalDataManager::getInstance();
    local.loadAllElements();
    for (const auto& [type, count] : {std::pair{1, 11}, std::pair{2, 4}, std::pair{7, 11}}) {
        for (int id = 1; id <= count; ++id) {
            // The arguments are id and then type, the reverse of the order in the pairs above and
            // the tuples below.
            const auto element = local.getElementData(id, type, 0);
            EXPECT_EQ(element.eId, id) << "type " << type;
            // Only the first of each kind is owned from the start.
            EXPECT_EQ(element.IsUnlock, id == 1 ? 1 : 0) << "type " << type << " id " << id;
        }
    }
    // The task items: colour 2 after the first song, head 4 after the second, animal 4 from the
    // seventh sign-in day.
    for (const auto& [type, id, task] : {std::tuple{2, 2, 1}, std::tuple{1, 4, 2}, std::tuple{7, 4, 3}}) {
        const auto element = local.getElementData(id, type, 0);
        // Type 5 marks an item earned by a task, and its UnlockValue is then the number of that
        // task, not a price.
        EXPECT_EQ(element.UnlockType, 5) << type;
        EXPECT_EQ(element.UnlockValue, task) << type;
    }
    // 11 + 4 + 11 makes 26. The loops above would not notice an extra item or an unexpected type;
    // this total does.
    EXPECT_EQ(local.getAllElements().size(), 26u);
}

} // namespace
