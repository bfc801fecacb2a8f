// The SQLite half of the local data: one open/operate/close per operation, statements as text,
// rows delivered through one shared callback.
#include "game/storage/LocalDataManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/sdk/PlatformFunc.h"
#include "game/storage/CsvHelper.h"
#include "game/storage/DatabaseSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace melodrift {

namespace {

// Keeps users, songs, elements, challenges, boxes and wheel spins as rows of LocalData.db, with
// in-memory copies of some of them. A load resets a buffer, then goes through selectFrom,
// ensureTable, select and rowCallback, which fills that buffer according to m_getDataType. An
// insert of a user, song, element or challenge day looks its row up first and becomes an update
// when it exists. openDatabase and closeDatabase are paired around the work but leave the file
// open inside holds and transactions. runTransaction joins several writes and restores memory when
// they fail.
const char* const kUserTableSql =
    "create table UserRecord (id integer primary key autoincrement, Coin integer, CountryId integer, "
    "BlockHeadId integer, BlockColorId integer, AnimalId integer, LastSignTime long, SingCount integer, "
    "IsGetSignAnimal integer, UsedStarNum integer, EffectEnable integer, CreateTime text, UpdateTime text, "
    "AverageRate double, Vibration integer);";
// rowCallback reads these tables by position from "select *", so the column order here is part of
// the reading code. A new column has to go last, or the indices there must change with it.
const char* const kSongTableSql = "create table SongRecord (id integer primary key autoincrement, SongId integer, SongName text, "
                                  "AuthorName text, BestStarNum integer, BestScore integer, IsLike integer, IsUnlock integer, "
                                  "CreateTime text, UpdateTime text);";
const char* const kElementTableSql =
    "create table ElementRecord (id integer primary key autoincrement, eId integer, eType integer, "
    "CountryId integer, IsUnlock integer, IsInUse integer, CreateTime text, UpdateTime text);";
const char* const kChallengeTableSql =
    "create table ChallengeRecord (id integer primary key autoincrement, Year integer, Month integer, "
    "Day integer, SongId integer, BestScore integer, BestStar integer, CountryId integer, IsUnlock integer, "
    "IsFinish integer, IsEarned integer, CreateTime text, UpdateTime text);";
// One row per challenge box opened: the box's coins and this row land in one transaction.
const char* const kChallengeBoxTableSql =
    "create table ChallengeBoxRecord (id integer primary key autoincrement, Year integer, Month integer, "
    "Box integer, CreateTime text, UpdateTime text);";
// One row per star box of the song list claimed: the box's coins and this row land in one
// transaction (the preference "star_box_progress" follows it).
const char* const kStarBoxTableSql = "create table StarBoxRecord (id integer primary key autoincrement, CountryId integer, "
                                     "Box integer, CreateTime text, UpdateTime text);";

// One row per lucky-wheel spin, in its prize's transaction; Day is the daily reset it counts
// against ("last_update_time" when it was made).
const char* const kTurnTableTableSql = "create table TurnTableRecord (id integer primary key autoincrement, Day integer, "
                                       "RewardType integer, RewardId integer, CreateTime text, UpdateTime text);";

// The attribute makes the compiler check the arguments against the format string, which matters
// because nearly all statements here are built this way.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // The text is formatted twice, first into nothing to learn its length, then into a string of
    // that size. The first pass uses up the argument list it is given, so it gets a copy.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The extra byte is for the terminating null, which lands on the string's own terminator. An
    // empty or failed result skips this and returns an empty string.
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    va_end(args);
    return out;
}

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 500;

// SQLite hands an SQL NULL over as a null pointer. That, and an index past the end of a row with
// fewer columns, reads as 0.
int column(char** values, int columns, int index) { return index < columns && values[index] ? std::atoi(values[index]) : 0; }

double columnDouble(char** values, int columns, int index)
{
    return index < columns && values[index] ? std::atof(values[index]) : 0.0;
}

// The first column of the first row, as text.
int firstTextCallback(void* out, int columns, char** values, char**)
{
    auto* text = static_cast<std::string*>(out);
    // Later rows are passed over rather than stopped: a non-zero return would make sqlite3_exec
    // report SQLITE_ABORT, and the caller would take a good query for a failed one.
    if (text->empty() && columns > 0 && values[0]) *text = values[0];
    return 0;
}

int anyRowCallback(void* found, int, char**, char**)
{
    *static_cast<bool*>(found) = true;
    return 0;
}

} // namespace

// The count comes back as one row of text, "0" or a number that cannot start with 0, so its first
// character decides. A failed query also gives false, which is why ensureTable probes the schema
// before it relies on this answer. The name goes into the statement unescaped and must be a plain
// identifier.
bool tableIsExist(sqlite3* db, const std::string& name)
{
    if (!db) return false;
    std::string count;
    const std::string sql = "select count(type) from sqlite_master where type='table' and name ='" + name + "'";
    if (sqlite3_exec(db, sql.c_str(), firstTextCallback, &count, nullptr) != SQLITE_OK) return false;
    return !count.empty() && count[0] != '0';
}

// Looks for the column's name inside the create statement SQLite keeps in sqlite_master. "alter
// table add" updates that stored text, so a column added by insertValueField is found at the next
// check. The match is on a piece of text, so the name must not also occur as part of another
// column's name.
bool fieldIsExist(sqlite3* db, const std::string& table, const std::string& column)
{
    if (!db) return false;
    bool found = false;
    const std::string sql = "select * from sqlite_master where name='" + table + "' and sql like '%" + column + "%'";
    sqlite3_exec(db, sql.c_str(), anyRowCallback, &found, nullptr);
    if (found) engine::log("field %s exists", column.c_str());
    return found;
}

bool insertValueField(sqlite3* db, const std::string& table, const std::string& column, const std::string& type,
                      double defaultValue)
{
    if (!db) return false;
    // Rows already in the table take on the default, so a default of 1 turns Vibration on for a
    // user stored before the column existed. SQLite's alter statement takes no bound parameters
    // for these parts, so they are written in as text.
    const std::string sql =
        format("alter table %s add %s %s default %f", table.c_str(), column.c_str(), type.c_str(), defaultValue);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) engine::logError("insert field failed，error code:%d ，error msg:%s\n", rc, error ? error : "");
    // The message is allocated by sqlite3_exec and belongs to the caller; freeing a null one does
    // nothing.
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

// The manager is set up inside the static's initialiser, so no caller sees it before init has run.
// Neither the constructor nor init may call getInstance, because entering the same initialiser
// again is undefined. The object is never deleted and stays usable during shutdown.
LocalDataManager& LocalDataManager::getInstance()
{
    static LocalDataManager* instance = [] {
        auto* manager = new LocalDataManager();
        manager->init();
        return manager;
    }();
    return *instance;
}

LocalDataManager::LocalDataManager()
{
    // Gives the game a current user before any record is read. The insert statement does not write
    // the id, so the first row of an empty table is numbered 1 by autoincrement and matches this
    // one.
    m_curUser.id = 1;
    m_curUser.CountryId = 1;
    m_curUser.BlockHeadId = 1;
    m_curUser.BlockColorId = 1;
    m_curUser.AnimalId = 1;
    m_curUser.EffectEnable = 1;
    m_curUser.IsNewUser = true;
    m_curUser.Vibration = 1;
}

void LocalDataManager::init() { m_showCmp = false; }

// The path is worked out at each call because the writable folder can change. The file check, the
// held opening, the star boxes and the spin count each remember the path they were made for and
// compare it with this one.
std::string LocalDataManager::getDatabasePath() const
{
    return engine::FileUtils::getInstance().getWritablePath() + "LocalData.db";
}

// On true, m_db is ready for statements; on false there is nothing the caller has to close, though
// calling closeDatabase anyway does no harm. Inside a hold or a transaction the existing
// connection is reused, since an open transaction belongs to the connection that began it.
bool LocalDataManager::openDatabase()
{
    // This has to come before the reuse test below, or a hold taken for the old path would keep
    // sending statements to the old file.
    if (m_heldOpen && m_heldPath != getDatabasePath()) releaseOpening();
    if (m_db && (m_transactionDepth > 0 || m_holdDepth > 0)) return true;
    const std::string path = getDatabasePath();
    ++m_openCount;
    const int rc = sqlite3_open(path.c_str(), &m_db);
    if (rc != SQLITE_OK) {
        engine::logError("fail to open db，error code:%d ，error msg:%s\n", rc, m_db ? sqlite3_errmsg(m_db) : "");
        // SQLite usually returns a handle even when opening fails, and it has to be closed like
        // any other.
        closeDatabase();
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // The check reads through the database, too much work to repeat for each of the many short
    // openings.
    if (m_checkedPath == path) return true;
    // Once per file (and again after a statement found damage); a locked file is checked later.
    const FileState state = checkDatabase();
    // An Unknown result leaves the path unmarked, so the next opening checks again, while the
    // current caller may still try its statement.
    if (state == FileState::Sound) m_checkedPath = path;
    return state != FileState::Unusable;
}

// Opens the file without checking it. checkDatabase uses this after a salvage, when m_checkedPath
// is still unset and openDatabase would start another check from within the first. The busy
// timeout belongs to a connection and so has to be set anew.
bool LocalDataManager::reopenDatabase()
{
    ++m_openCount;
    const int rc = sqlite3_open(getDatabasePath().c_str(), &m_db);
    if (rc != SQLITE_OK) {
        engine::logError("fail to open db，error code:%d ，error msg:%s\n", rc, m_db ? sqlite3_errmsg(m_db) : "");
        closeDatabase();
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    return true;
}

// Runs quick_check and, when it finds damage, swaps in a salvaged file under the same path. The
// order is close, salvage into a side file, move the damaged file away, move the new one in,
// reopen. Sound therefore means either an intact file or a replaced one, and in both cases m_db is
// open on it.
LocalDataManager::FileState LocalDataManager::checkDatabase()
{
    std::string verdict;
    const int rc = sqlite3_exec(m_db, "pragma quick_check", firstTextCallback, &verdict, nullptr);
    // A healthy file answers with the single row "ok". A damaged one may answer with SQLITE_OK and
    // a list of problems, so the code alone does not settle it.
    if (rc == SQLITE_OK && verdict == "ok") return FileState::Sound;
    // Other codes, such as SQLITE_BUSY, say nothing about the contents, and a file must not be
    // replaced because of a lock.
    if (rc != SQLITE_OK && rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT) return FileState::Unknown;
    closeDatabase();
    // Every row that can still be read goes into a fresh file; the damaged one is kept beside it.
    const std::string path = getDatabasePath();
    const std::string fresh = path + ".salvage";
    // The time in the name keeps a later salvage from landing on the file set aside by an earlier
    // one.
    const std::string aside = format("%s.corrupt-%lld", path.c_str(), static_cast<long long>(PlatformFunc::getUnixTimeSecond()));
    // These are the create statements ensureTable uses too, so a table the damaged schema has lost
    // comes back with the layout rowCallback expects.
    const KnownTables known = {{"UserRecord", kUserTableSql},
                               {"SongRecord", kSongTableSql},
                               {"ElementRecord", kElementTableSql},
                               {"ChallengeRecord", kChallengeTableSql},
                               {"ChallengeBoxRecord", kChallengeBoxTableSql},
                               {"StarBoxRecord", kStarBoxTableSql},
                               {"TurnTableRecord", kTurnTableTableSql}};
    SalvageReport report;
    const bool salvaged = salvageDatabase(path, fresh, known, report);
    engine::logError("LocalData.db is damaged (error code %d: %s); %d rows of %d tables saved, %d unreadable "
                     "stretches stepped over; the damaged file is kept as %s",
                     rc, rc == SQLITE_OK ? verdict.c_str() : sqlite3_errstr(rc), report.rows, report.tables, report.unreadable,
                     aside.c_str());
    auto& files = engine::FileUtils::getInstance();
    // If the damaged file cannot be moved, it stays in place and the path stays unchecked, so the
    // next opening tries the whole salvage again.
    if (!files.renameFile(path, aside)) return FileState::Unusable;
    // A journal left by a kill belongs to the damaged file and stays with it.
    if (files.isFileExist(path + "-journal")) files.renameFile(path + "-journal", aside + "-journal");
    // With no salvaged file in place, the reopening below starts an empty database, and
    // ensureTable creates the tables as they are needed.
    if (salvaged && !files.renameFile(fresh, path)) engine::logError("cannot move the salvaged database into place");
    return reopenDatabase() ? FileState::Sound : FileState::Unusable;
}

// Does nothing while a hold or transaction is running, so a method can pair its own open and close
// without knowing who called it. Whoever brings the last depth back to 0 calls this again to close
// for real.
void LocalDataManager::closeDatabase()
{
    if (m_transactionDepth > 0 || m_holdDepth > 0) return;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

// Runs body with one connection kept open for everything in it. Holds nest: loadAllElements takes
// the depth to 1, selectFrom inside it to 2 and back to 1, and the file closes when the outer hold
// ends.
void LocalDataManager::holdOpen(const std::function<void()>& body)
{
    const bool opened = m_holdDepth > 0 || openDatabase();
    if (opened) ++m_holdDepth;
    // The body runs even when the opening failed. The methods in it then try to open for
    // themselves and record their own failures, so the caller still gets a proper result.
    body();
    if (!opened) return;
    --m_holdDepth;
    closeDatabase();
}

// Keeps the file open beyond this call, until releaseOpening. There is at most one such hold
// however often this is called, and it counts as one level of m_holdDepth. If opening fails
// nothing is recorded, and a later release has no effect.
void LocalDataManager::holdOpening()
{
    if (m_heldOpen || !(m_holdDepth > 0 || openDatabase())) return;
    m_heldOpen = true;
    m_heldPath = getDatabasePath();
    ++m_holdDepth;
}

// The early return keeps m_holdDepth from dropping below its true value when there is no hold to
// release. Within a running holdOpen or transaction the file stays open until that ends.
void LocalDataManager::releaseOpening()
{
    if (!m_heldOpen) return;
    m_heldOpen = false;
    --m_holdDepth;
    closeDatabase();
}

void LocalDataManager::noteFailure(int rc)
{
    // Marks the whole transaction as failed even if the code in its body ignores the result.
    // updateElementData returns nothing, for instance, so this flag is how a failed element write
    // stops the commit.
    if (rc != SQLITE_OK && m_transactionDepth > 0) m_transactionFailed = true;
    // Damage found on the way: the next opening checks the file and salvages it.
    if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) m_checkedPath.clear();
}

// Runs body between BEGIN and COMMIT and returns true when its writes are stored. On failure the
// database is rolled back, the steps given to onRollback run, and the current user and element
// list return to their earlier values. m_transactionBrokeDown afterwards tells a database failure
// from a body that simply declined.
bool LocalDataManager::runTransaction(const std::function<bool()>& body)
{
    m_transactionBrokeDown = false;
    // An inner call joins the outer transaction instead of starting its own, which SQLite would
    // refuse. It cannot be undone separately: if the inner body returns false, the outer
    // transaction fails as well.
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        const bool ok = body();
        --m_transactionDepth;
        if (!ok) m_transactionFailed = true;
        return ok && !m_transactionFailed;
    }
    // Set in advance for the two early returns below, where the body has not run and the database
    // is the cause.
    m_transactionBrokeDown = true;
    if (!openDatabase()) return false;
    char* error = nullptr;
    // IMMEDIATE takes the write lock at once. A lock held elsewhere is then met here, before the
    // body has changed anything in memory, and not at its first write.
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        engine::logError("implement: %s failed，error code:%d ，error msg:%s\n", "Begin transaction", rc, error ? error : "");
        sqlite3_free(error);
        closeDatabase();
        return false;
    }
    // The copies are taken before the body runs, since updateUserData and updateElementData change
    // memory as well as rows.
    const UserData userBefore = m_curUser;
    const std::vector<ElementData> elementsBefore = m_elements;
    // From here on, open and close calls inside the body leave the connection alone.
    m_transactionDepth = 1;
    m_transactionFailed = false;
    const bool bodyAgreed = body();
    bool committed = bodyAgreed && !m_transactionFailed;
    if (committed) {
        // A commit can itself fail, for example on a full disk, and is then handled like any other
        // failure: rollback, undo steps, restored memory.
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            engine::logError("implement: %s failed，error code:%d ，error msg:%s\n", "Commit transaction", rc,
                             error ? error : "");
            sqlite3_free(error);
            committed = false;
        }
    }
    // A failed statement may already have ended the transaction: roll back only what is still open.
    if (!committed && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Reset before the undo steps, so that the file can close below and an undo step cannot
    // register another one.
    m_transactionDepth = 0;
    std::vector<std::function<void()>> undo = std::move(m_rollbackSteps);
    m_rollbackSteps.clear();
    if (!committed) {
        // Newest first, because each step restores the value its own write found. Two spins from a
        // count of 0 leave steps for 0 and 1; run backwards they set 1, then 0, while forwards
        // they would end on 1.
        for (auto step = undo.rbegin(); step != undo.rend(); ++step) (*step)();
        m_curUser = userBefore;
        m_elements = elementsBefore;
    }
    // A body that returns false with no failure recorded is a decision and not a breakdown, so the
    // flag stays false for it.
    m_transactionBrokeDown = !committed && (bodyAgreed || m_transactionFailed);
    m_transactionFailed = false;
    closeDatabase();
    return committed;
}

void LocalDataManager::onRollback(std::function<void()> undo)
{
    // Outside a transaction there is nothing to take back, so the step is dropped. Inside one,
    // steps wait in m_rollbackSteps and are discarded if the commit succeeds.
    if (m_transactionDepth > 0) m_rollbackSteps.push_back(std::move(undo));
}

// Runs one or more statements on the connection the caller has already opened; the write methods
// ensure this by chaining it after openDatabase with &&. The label appears in the log and nowhere
// else.
bool LocalDataManager::execute(const std::string& sql, const char* label)
{
    // After a failure inside a transaction SQLite may have rolled it back already, and a later
    // statement would then land on its own.
    if (m_transactionDepth > 0 && m_transactionFailed) return false;
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The message is copied because the original is freed a few lines down.
        m_errorMsg = error ? error : "";
        engine::logError("implement: %s failed，error code:%d ，error msg:%s\n", label, rc, m_errorMsg.c_str());
    }
    sqlite3_free(error);
    noteFailure(rc);
    return rc == SQLITE_OK;
}

// Results arrive in the buffer members, with m_rowFound telling whether a row came. True means the
// query ran, even if it matched nothing.
bool LocalDataManager::select(const std::string& sql, GetDataType type)
{
    if ((m_transactionDepth > 0 && m_transactionFailed) || !openDatabase()) {
        // The load methods return plain data, so a failed read would look the same as a missing
        // row. Callers that must know compare this counter before and after the load.
        ++m_readFailures;
        return false;
    }
    m_getDataType = type;
    m_rowFound = false;
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), rowCallback, this, &error);
    if (rc != SQLITE_OK) {
        m_errorMsg = error ? error : "";
        engine::logError("select failed，error code:%d ，error msg:%s\n", rc, m_errorMsg.c_str());
        ++m_readFailures;
    }
    noteFailure(rc);
    sqlite3_free(error);
    // Cleared so that the type of this query cannot carry over to a later one.
    m_getDataType = GetDataNone;
    closeDatabase();
    return rc == SQLITE_OK;
}

bool LocalDataManager::selectFrom(const char* table, const char* createSql, bool migrate, const std::string& sql,
                                  GetDataType type)
{
    // The table's check and the select share one opening.
    bool selected = false;
    holdOpen([&] {
        // A table that cannot be made usable counts as a failed read too, since select never gets
        // to run. In that case m_rowFound still holds the answer of an earlier query.
        if (ensureTable(table, createSql, migrate)) selected = select(sql, type);
        else ++m_readFailures;
    });
    return selected;
}

// SQLite calls this once per row, and m_getDataType selects the buffer or list to fill. It returns
// 0 throughout, because stopping early would make the query look failed; after the first row of a
// single-record load the type is set to GetDataNone, so further rows fall through to the default
// case.
int LocalDataManager::rowCallback(void* self, int columns, char** values, char**)
{
    auto* manager = static_cast<LocalDataManager*>(self);
    auto col = [&](int index) { return column(values, columns, index); };
    switch (manager->m_getDataType) {
    case GetDataUser: {
        UserData& u = manager->m_userBuffer;
        u.id = col(0);
        u.Coin = col(1);
        u.CountryId = col(2);
        u.BlockHeadId = col(3);
        u.BlockColorId = col(4);
        u.AnimalId = col(5);
        // 64-bit on purpose: a 32-bit read breaks in 2038.
        u.LastSignTime = columns > 6 && values[6] ? std::atoll(values[6]) : 0;
        u.SingCount = col(7);
        u.IsGetSignAnimal = col(8) != 0;
        u.UsedStarNum = col(9);
        u.EffectEnable = col(10);
        // CreateTime and UpdateTime take positions 11 and 12, so the two columns that migration
        // can add follow at 13 and 14.
        u.AverageRate = static_cast<float>(columnDouble(values, columns, 13));
        u.Vibration = static_cast<int>(columnDouble(values, columns, 14));
        break;
    }
    case GetDataSong:
    case GetDataSongList: {
        // A single load starts from the prepared buffer and so keeps the UnlockType of 0 set by
        // loadSongRecordById. Rows of a list start from a default SongData.
        SongData s = manager->m_getDataType == GetDataSong ? manager->m_songBuffer : SongData();
        s.SongId = col(1);
        s.BestStarNum = col(4);
        s.BestScore = col(5);
        s.IsLike = col(6) != 0;
        s.IsUnlock = col(7) != 0;
        if (manager->m_getDataType == GetDataSong) manager->m_songBuffer = s;
        else manager->m_songList.push_back(std::move(s));
        break;
    }
    case GetDataElement: {
        // The record holds just the two flags and the key. UnlockType and UnlockValue keep what
        // loadElementRecord prepared.
        ElementData& e = manager->m_elementBuffer;
        e.eId = col(1);
        e.eType = col(2);
        e.CountryId = col(3);
        e.IsUnlock = col(4);
        e.IsInUse = col(5);
        break;
    }
    case GetDataChallenge:
    case GetDataChallengeMonth: {
        ChallengeData c;
        c.Year = col(1);
        c.Month = col(2);
        c.Day = col(3);
        c.SongId = col(4);
        c.BestScore = col(5);
        c.BestStar = col(6);
        c.CountryId = col(7);
        c.IsUnlock = col(8) != 0;
        c.IsFinish = col(9) != 0;
        c.IsEarned = col(10) != 0;
        if (manager->m_getDataType == GetDataChallenge) manager->m_challengeBuffer = c;
        else manager->m_challengeList.push_back(c);
        break;
    }
    // Year and Month come before Box in this table, which puts it at 3; in StarBoxRecord only
    // CountryId comes before it, so there it is at 2.
    case GetDataChallengeBoxList: manager->m_challengeBoxList.push_back(col(3)); break;
    case GetDataStarBoxList:
        // The two lists grow together, one entry each per row, and loadAllStarBoxes pairs them
        // again by index.
        manager->m_starBoxCountries.push_back(col(1));
        manager->m_challengeBoxList.push_back(col(2));
        break;
    case GetDataCount: manager->m_countBuffer = col(0); break;
    default: return 0;
    }
    manager->m_rowFound = true;
    // A single-record load keeps only the first matching row.
    if (manager->m_getDataType != GetDataChallengeMonth && manager->m_getDataType != GetDataElementList &&
        manager->m_getDataType != GetDataChallengeBoxList && manager->m_getDataType != GetDataStarBoxList &&
        manager->m_getDataType != GetDataSongList)
        manager->m_getDataType = GetDataNone;
    return 0;
}

// Makes sure the table exists, creating it if needed, and returns whether it can be used. It opens
// and closes for itself, so a caller with a statement to run afterwards needs its own opening or a
// surrounding hold.
bool LocalDataManager::ensureTable(const char* name, const char* createSql, bool migrate)
{
    if (!openDatabase()) return false;
    // A locked or unreadable schema ends the attempt here, once, rather than at every check below.
    const int schema = sqlite3_exec(m_db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (schema != SQLITE_OK) {
        // The message is read from the connection and therefore has to be logged before the file
        // is closed.
        engine::logError("create table: %s failed，error code:%d ，error msg:%s\n", name, schema, sqlite3_errmsg(m_db));
        noteFailure(schema);
        closeDatabase();
        return false;
    }
    bool usable = true;
    if (!tableIsExist(m_db, name)) {
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, createSql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK)
            engine::logError("create table: %s failed，error code:%d ，error msg:%s\n", name, rc, error ? error : "");
        sqlite3_free(error);
        noteFailure(rc);
        usable = rc == SQLITE_OK;
    }
    if (migrate && usable) {
        // The order of these two matters. A table ending at UpdateTime, position 12, gets
        // AverageRate at 13 and Vibration at 14, exactly where rowCallback reads them. A newly
        // created table already has both and passes through unchanged.
        if (!fieldIsExist(m_db, name, "AverageRate")) insertValueField(m_db, name, "AverageRate", "double", 0);
        if (!fieldIsExist(m_db, name, "Vibration")) insertValueField(m_db, name, "Vibration", "integer", 1);
    }
    closeDatabase();
    return usable;
}

// The user table is the one that asks for migration. The results are ignored here because the
// loads and the box and spin inserts call ensureTable again for themselves.
void LocalDataManager::createUserRecordTable() { ensureTable("UserRecord", kUserTableSql, true); }
void LocalDataManager::createSongRecordTable() { ensureTable("SongRecord", kSongTableSql, false); }
void LocalDataManager::createElementRecordTable() { ensureTable("ElementRecord", kElementTableSql, false); }
void LocalDataManager::createChallengeRecordTable() { ensureTable("ChallengeRecord", kChallengeTableSql, false); }
void LocalDataManager::createChallengeBoxRecordTable() { ensureTable("ChallengeBoxRecord", kChallengeBoxTableSql, false); }
void LocalDataManager::createStarBoxRecordTable() { ensureTable("StarBoxRecord", kStarBoxTableSql, false); }

UserData LocalDataManager::loadUserRecordById(int id)
{
    // Without the reset, a missing row would return whichever user was loaded before. A failed
    // read returns the same empty record as a missing row and shows only in m_readFailures.
    m_userBuffer = UserData();
    selectFrom("UserRecord", kUserTableSql, true, format("select * from UserRecord where id = %d", id), GetDataUser);
    return m_userBuffer;
}

bool LocalDataManager::insertUserRecord(const UserData& user)
{
    // The look-up and the write share one opening.
    bool stored = false;
    // Without the hold, the file would be opened once for the look-up and again for the write.
    holdOpen([&] { stored = insertOrUpdateUserRecord(user); });
    return stored;
}

bool LocalDataManager::insertOrUpdateUserRecord(const UserData& user)
{
    const std::string key = format("user %d", user.id);
    // The closure holds its own copy of the user, since it may run after the caller's object is
    // gone. It goes through the look-up again, so it still works if the row has appeared
    // meanwhile.
    auto retry = [this, user] { insertUserRecord(user); };
    // If this was 2 and is 3 after the load, the read failed and the empty record proves nothing
    // about the row.
    const int failures = m_readFailures;
    const bool exists = loadUserRecordById(user.id).id > 0;
    // Unknown whether the row is there: neither an insert nor an update may guess.
    if (m_readFailures != failures) return trackWrite(key, false, retry);
    if (exists) return updateUserRecord(user);
    const std::string now = PlatformFunc::getLocalTime();
    // The && means that execute runs only on an open database. The 64-bit sign time is cast
    // because %lld needs exactly long long, which is not what int64_t is on every platform.
    const bool stored =
        openDatabase() &&
        execute(format("insert into UserRecord (Coin, CountryId, BlockHeadId, BlockColorId, AnimalId, LastSignTime, "
                       "SingCount, IsGetSignAnimal, UsedStarNum, EffectEnable, AverageRate, Vibration, CreateTime, "
                       "UpdateTime) values (%d, %d, %d, %d, %d, %lld, %d, %d, %d, %d, %f, '%d', '%s', '%s')",
                       user.Coin, user.CountryId, user.BlockHeadId, user.BlockColorId, user.AnimalId,
                       static_cast<long long>(user.LastSignTime), user.SingCount, user.IsGetSignAnimal ? 1 : 0, user.UsedStarNum,
                       user.EffectEnable, static_cast<double>(user.AverageRate), user.Vibration, now.c_str(), now.c_str()),
                "Insert UserData");
    closeDatabase();
    return trackWrite(key, stored, retry);
}

// Expects the row to exist: an update that matches nothing is still a success to SQLite and would
// return true with nothing stored. insertUserRecord is the way in when that is uncertain.
// CreateTime is left as the insert wrote it.
bool LocalDataManager::updateUserRecord(const UserData& user)
{
    const bool stored =
        openDatabase() &&
        execute(format("update UserRecord set Coin=%d, CountryId=%d, BlockHeadId=%d, BlockColorId=%d, AnimalId=%d, "
                       "LastSignTime=%lld, SingCount=%d, IsGetSignAnimal=%d, UsedStarNum=%d, EffectEnable=%d, "
                       "AverageRate=%f, Vibration=%d, UpdateTime='%s' where id=%d",
                       user.Coin, user.CountryId, user.BlockHeadId, user.BlockColorId, user.AnimalId,
                       static_cast<long long>(user.LastSignTime), user.SingCount, user.IsGetSignAnimal ? 1 : 0, user.UsedStarNum,
                       user.EffectEnable, static_cast<double>(user.AverageRate), user.Vibration,
                       PlatformFunc::getLocalTime().c_str(), user.id),
                "Update UserData");
    closeDatabase();
    return trackWrite(format("user %d", user.id), stored, [this, user] { updateUserRecord(user); });
}

SongData LocalDataManager::loadSongRecordById(int songId)
{
    m_songBuffer = SongData();
    // UnlockType is not a column of SongRecord, so it is set to 0 here to show that a loaded
    // record says nothing about it.
    m_songBuffer.UnlockType = 0;
    selectFrom("SongRecord", kSongTableSql, false, format("select * from SongRecord where SongId = %d", songId), GetDataSong);
    return m_songBuffer;
}

std::vector<SongData> LocalDataManager::loadAllSongRecords()
{
    m_songList.clear();
    selectFrom("SongRecord", kSongTableSql, false, "select * from SongRecord order by id", GetDataSongList);
    std::vector<SongData> records;
    // The swap passes the rows to the caller without copying them and leaves the member list
    // empty.
    records.swap(m_songList);
    return records;
}

// Inserts the song or updates its row, found by SongId, which must be above 0 because 0 is taken
// for a missing row. Name and author are stored as empty text and are not read back by
// rowCallback.
bool LocalDataManager::insertSongRecord(const SongData& song)
{
    const std::string key = format("song %d", song.SongId);
    auto retry = [this, song] { insertSongRecord(song); };
    const int failures = m_readFailures;
    const bool exists = loadSongRecordById(song.SongId).SongId > 0;
    if (m_readFailures != failures) return trackWrite(key, false, retry);
    if (exists) return updateSongRecord(song);
    const std::string now = PlatformFunc::getLocalTime();
    const bool stored =
        openDatabase() &&
        execute(format("insert into SongRecord (SongId, SongName, AuthorName, BestStarNum, BestScore, IsLike, IsUnlock, "
                       "CreateTime, UpdateTime) values (%d, '%s', '%s', %d, %d, %d, %d, '%s', '%s')",
                       song.SongId, "", "", song.BestStarNum, song.BestScore, song.IsLike ? 1 : 0, song.IsUnlock ? 1 : 0,
                       now.c_str(), now.c_str()),
                "Insert SongData");
    closeDatabase();
    return trackWrite(key, stored, retry);
}

// Uses the same "song" key as the insert, so both report to trackWrite as writes of one record.
// The row must already exist, as with updateUserRecord.
bool LocalDataManager::updateSongRecord(const SongData& song)
{
    const bool stored =
        openDatabase() &&
        execute(format("update SongRecord set SongName='%s', AuthorName='%s', BestStarNum=%d, BestScore=%d, IsLike=%d, "
                       "IsUnlock=%d, UpdateTime='%s' where SongId=%d",
                       "", "", song.BestStarNum, song.BestScore, song.IsLike ? 1 : 0, song.IsUnlock ? 1 : 0,
                       PlatformFunc::getLocalTime().c_str(), song.SongId),
                "Update SongData");
    closeDatabase();
    return trackWrite(format("song %d", song.SongId), stored, [this, song] { updateSongRecord(song); });
}

ElementData LocalDataManager::loadElementRecord(int eId, int eType, int countryId)
{
    m_elementBuffer = ElementData();
    // A default ElementData has UnlockType 1, which means owned from the start; 0 keeps a missing
    // record from looking like a free element.
    m_elementBuffer.UnlockType = 0;
    selectFrom("ElementRecord", kElementTableSql, false,
               format("select * from ElementRecord where eId = %d and eType=%d and CountryId=%d", eId, eType, countryId),
               GetDataElement);
    return m_elementBuffer;
}

// The ids eId, eType and CountryId together name one element. An eId of 0 reads as no row, so
// stored elements need one above 0.
bool LocalDataManager::insertElementRecord(const ElementData& element)
{
    const std::string key = format("element %d %d %d", element.eId, element.eType, element.CountryId);
    auto retry = [this, element] { insertElementRecord(element); };
    const int failures = m_readFailures;
    const bool exists = loadElementRecord(element.eId, element.eType, element.CountryId).eId > 0;
    if (m_readFailures != failures) return trackWrite(key, false, retry);
    if (exists) return updateElementRecord(element);
    const std::string now = PlatformFunc::getLocalTime();
    const bool stored =
        openDatabase() &&
        execute(format("insert into ElementRecord (eId, eType, CountryId, IsUnlock, IsInUse, CreateTime, UpdateTime) "
                       "values (%d, %d, %d, %d, %d, '%s', '%s')",
                       element.eId, element.eType, element.CountryId, element.IsUnlock, element.IsInUse, now.c_str(),
                       now.c_str()),
                "Insert ElementData");
    closeDatabase();
    return trackWrite(key, stored, retry);
}

// Writes the two flags alone, because the unlock rule comes from the element list and has no
// column here.
bool LocalDataManager::updateElementRecord(const ElementData& element)
{
    const bool stored =
        openDatabase() &&
        execute(format("update ElementRecord set IsUnlock=%d, IsInUse=%d, UpdateTime='%s' where eId=%d and eType=%d and "
                       "CountryId=%d",
                       element.IsUnlock, element.IsInUse, PlatformFunc::getLocalTime().c_str(), element.eId, element.eType,
                       element.CountryId),
                "Update ElementData");
    closeDatabase();
    return trackWrite(format("element %d %d %d", element.eId, element.eType, element.CountryId), stored,
                      [this, element] { updateElementRecord(element); });
}

ChallengeData LocalDataManager::loadChallengeRecordByDate(int year, int month, int day)
{
    m_challengeBuffer = ChallengeData();
    selectFrom("ChallengeRecord", kChallengeTableSql, false,
               format("select * from ChallengeRecord where Year = %d and Month=%d and Day=%d", year, month, day),
               GetDataChallenge);
    return m_challengeBuffer;
}

bool LocalDataManager::insertChallengeRecord(const ChallengeData& day)
{
    const std::string key = format("challenge %d %d %d", day.Year, day.Month, day.Day);
    auto retry = [this, day] { insertChallengeRecord(day); };
    const int failures = m_readFailures;
    // The returned record is not needed; m_rowFound, set during this load, answers whether the day
    // has a row.
    loadChallengeRecordByDate(day.Year, day.Month, day.Day);
    // This test must stay ahead of the next one: when the table could not be prepared no select
    // ran, and m_rowFound is left over from an earlier query.
    if (m_readFailures != failures) return trackWrite(key, false, retry);
    if (m_rowFound) return updateChallengeRecord(day);
    const std::string now = PlatformFunc::getLocalTime();
    const bool stored =
        openDatabase() &&
        execute(format("insert into ChallengeRecord (Year, Month, Day, SongId, BestScore, BestStar, CountryId, IsUnlock, "
                       "IsFinish, IsEarned, CreateTime, UpdateTime) values (%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, "
                       "'%s', '%s')",
                       day.Year, day.Month, day.Day, day.SongId, day.BestScore, day.BestStar, day.CountryId, day.IsUnlock ? 1 : 0,
                       day.IsFinish ? 1 : 0, day.IsEarned ? 1 : 0, now.c_str(), now.c_str()),
                "Insert ChallengeData");
    closeDatabase();
    return trackWrite(key, stored, retry);
}

// Year, Month and Day find the row and are not changed. CountryId is an ordinary value here, so
// there is one row per date and not one per country.
bool LocalDataManager::updateChallengeRecord(const ChallengeData& day)
{
    const bool stored =
        openDatabase() &&
        execute(format("update ChallengeRecord set SongId=%d, BestScore=%d, BestStar=%d, CountryId=%d, IsUnlock=%d, "
                       "IsFinish=%d, IsEarned=%d, UpdateTime='%s' where Year=%d and Month=%d and Day=%d",
                       day.SongId, day.BestScore, day.BestStar, day.CountryId, day.IsUnlock ? 1 : 0, day.IsFinish ? 1 : 0,
                       day.IsEarned ? 1 : 0, PlatformFunc::getLocalTime().c_str(), day.Year, day.Month, day.Day),
                "Update ChallengeData");
    closeDatabase();
    return trackWrite(format("challenge %d %d %d", day.Year, day.Month, day.Day), stored,
                      [this, day] { updateChallengeRecord(day); });
}

std::vector<ChallengeData> LocalDataManager::loadMonthChallengeRecord(int year, int month)
{
    // The list is shared by all month loads and would otherwise still hold the previous month. The
    // caller receives a copy, in no promised order.
    m_challengeList.clear();
    selectFrom("ChallengeRecord", kChallengeTableSql, false,
               format("select * from ChallengeRecord where Year = %d and Month=%d", year, month), GetDataChallengeMonth);
    return m_challengeList;
}

// Adds a row without looking for an existing one, so a second call for the same box stores a
// second row. No load goes before it, so it has to prepare the table itself.
bool LocalDataManager::insertChallengeBoxRecord(int year, int month, int box)
{
    const std::string now = PlatformFunc::getLocalTime();
    const bool stored = ensureTable("ChallengeBoxRecord", kChallengeBoxTableSql, false) && openDatabase() &&
                        execute(format("insert into ChallengeBoxRecord (Year, Month, Box, CreateTime, UpdateTime) "
                                       "values (%d, %d, %d, '%s', '%s')",
                                       year, month, box, now.c_str(), now.c_str()),
                                "Insert ChallengeBoxData");
    closeDatabase();
    return trackWrite(format("challenge box %d %d %d", year, month, box), stored,
                      [this, year, month, box] { insertChallengeBoxRecord(year, month, box); });
}

bool LocalDataManager::insertStarBoxRecord(int countryId, int box)
{
    const std::string now = PlatformFunc::getLocalTime();
    const bool stored = ensureTable("StarBoxRecord", kStarBoxTableSql, false) && openDatabase() &&
                        execute(format("insert into StarBoxRecord (CountryId, Box, CreateTime, UpdateTime) "
                                       "values (%d, %d, '%s', '%s')",
                                       countryId, box, now.c_str(), now.c_str()),
                                "Insert StarBoxData");
    closeDatabase();
    if (stored) {
        // The cache follows the stored row. Because undo steps run newest first, each pop_back
        // removes the box that its own insert appended.
        m_starBoxes[countryId].push_back(box);
        onRollback([this, countryId] { m_starBoxes[countryId].pop_back(); });
    }
    return trackWrite(format("star box %d %d", countryId, box), stored,
                      [this, countryId, box] { insertStarBoxRecord(countryId, box); });
}

void LocalDataManager::loadAllStarBoxes()
{
    // Read again for another file (another writable folder).
    if (m_starBoxesRead && m_starBoxesPath == getDatabasePath()) return;
    m_starBoxesPath = getDatabasePath();
    m_challengeBoxList.clear();
    m_starBoxCountries.clear();
    // Unread (locked, damaged): tried again at the next look.
    m_starBoxesRead = selectFrom("StarBoxRecord", kStarBoxTableSql, false, "select * from StarBoxRecord", GetDataStarBoxList);
    // Boxes added by insertStarBoxRecord before the first read are in the table as well, so
    // keeping the old contents would list them twice.
    m_starBoxes.clear();
    // Rows (1,0), (2,0), (1,1) arrive as countries 1, 2, 1 and boxes 0, 0, 1, and become boxes 0
    // and 1 for country 1 and box 0 for country 2.
    for (size_t i = 0; i < m_challengeBoxList.size() && i < m_starBoxCountries.size(); ++i)
        m_starBoxes[m_starBoxCountries[i]].push_back(m_challengeBoxList[i]);
}

std::vector<int> LocalDataManager::loadStarBoxRecord(int countryId)
{
    loadAllStarBoxes();
    // find is used because the index operator would add an empty entry for a country without
    // boxes.
    const auto boxes = m_starBoxes.find(countryId);
    return boxes == m_starBoxes.end() ? std::vector<int>() : boxes->second;
}

bool LocalDataManager::insertTurnTableRecord(int rewardType, int rewardId)
{
    const int64_t day = lastDailyReset();
    // Counted before the insert; afterwards a fresh count would already include the new row, and
    // adding 1 would count it twice.
    const int spins = turnTableSpinsOf(day);
    const std::string now = PlatformFunc::getLocalTime();
    // Earlier days' rows count for nothing any more.
    const bool stored =
        ensureTable("TurnTableRecord", kTurnTableTableSql, false) && openDatabase() &&
        execute(format("delete from TurnTableRecord where Day <> %lld; insert into TurnTableRecord "
                       "(Day, RewardType, RewardId, CreateTime, UpdateTime) values (%lld, %d, %d, '%s', '%s')",
                       static_cast<long long>(day), static_cast<long long>(day), rewardType, rewardId, now.c_str(), now.c_str()),
                "Insert TurnTableData");
    closeDatabase();
    // With a count of -1 the true number is unknown, so it is left alone and the next look reads
    // the table, new row included.
    if (stored && spins >= 0) {
        m_turnTableSpins = spins + 1;
        onRollback([this, spins] { m_turnTableSpins = spins; });
    }
    // Day and earlier count are both in the key, so known counts give two spins of one day
    // different keys.
    return trackWrite(format("turntable %lld %d", static_cast<long long>(day), spins), stored,
                      [this, rewardType, rewardId] { insertTurnTableRecord(rewardType, rewardId); });
}

// Returns the stored spins for that day, or -1 when they could not be read. The cached count holds
// for one day and one file, and a change of either leads to a new query.
int LocalDataManager::turnTableSpinsOf(int64_t day)
{
    if (m_turnTableSpins >= 0 && m_turnTableDay == day && m_turnTablePath == getDatabasePath()) return m_turnTableSpins;
    m_countBuffer = 0;
    const bool read =
        selectFrom("TurnTableRecord", kTurnTableTableSql, false,
                   format("select count(*) from TurnTableRecord where Day = %lld", static_cast<long long>(day)), GetDataCount);
    // Unread (locked, damaged): the preference alone counts, and the next look tries again.
    m_turnTableSpins = read ? m_countBuffer : -1;
    m_turnTableDay = day;
    m_turnTablePath = getDatabasePath();
    return m_turnTableSpins;
}

// Takes the smaller of the preference and what the spin rows leave, never below 0. If the daily
// number were 5, a preference of 4 with 3 rows would give min(4, 2) = 2, and 2 would be written
// back. A preference that is already lower is kept, so the rows can reduce the number but not
// raise it.
int LocalDataManager::getTurnTableLeftNum()
{
    const int preference = getUserIntValue("turntable_left_num", kTurnTableSpinsPerDay);
    const int spins = turnTableSpinsOf(lastDailyReset());
    const int left = std::max(0, spins < 0 ? preference : std::min(preference, kTurnTableSpinsPerDay - spins));
    if (left != preference) setUserIntValue("turntable_left_num", left);
    return left;
}

void LocalDataManager::loadTurnTableSpins()
{
    // -1 marks the count as unread, so the call below goes to the table and brings the preference
    // into line with it.
    m_turnTableSpins = -1;
    getTurnTableLeftNum();
}

std::vector<int> LocalDataManager::loadChallengeBoxRecord(int year, int month)
{
    // Star box loads use this list too, so it has to be emptied before reading.
    m_challengeBoxList.clear();
    selectFrom("ChallengeBoxRecord", kChallengeBoxTableSql, false,
               format("select * from ChallengeBoxRecord where Year = %d and Month=%d", year, month), GetDataChallengeBoxList);
    return m_challengeBoxList;
}

bool LocalDataManager::updateUserData(const UserData& user)
{
    // The current user is set first, so false speaks for the record and not for this step.
    setCurUserData(user);
    return insertUserRecord(user);
}

// Rebuilds the element list from two sources: the CSV gives the ids and unlock rules, the database
// gives the owned and in-use flags.
void LocalDataManager::loadAllElements()
{
    m_elements.clear();
    CsvHelper csv;
    // Row 0 is skipped by the loop below, so fewer than two rows means no elements, and the list
    // stays empty.
    if (!csv.loadCsvFile("db/ElementList.csv", false) || csv.getRowCount() < 2) return;
    // One opening of the file for all the look-ups, not two per element.
    holdOpen([&] {
        for (unsigned row = 1; row < csv.getRowCount(); ++row) {
            ElementData element;
            element.eId = std::atoi(csv.getData(row, 0));
            element.eType = std::atoi(csv.getData(row, 1));
            element.CountryId = std::atoi(csv.getData(row, 2));
            element.UnlockType = std::atoi(csv.getData(row, 3));
            element.UnlockValue = std::atoi(csv.getData(row, 4));
            // Starting value for an element without a record: type 1 is owned at once, the others
            // are locked.
            element.IsUnlock = element.UnlockType == 1 ? 1 : 0;
            element.IsInUse = 0;
            const ElementData stored = loadElementRecord(element.eId, element.eType, element.CountryId);
            // A stored record overrides that value. An element priced in coins starts at 0 and
            // becomes 1 here once its purchase has been recorded.
            if (stored.eId > 0) {
                element.IsUnlock = stored.IsUnlock;
                element.IsInUse = stored.IsInUse;
            }
            m_elements.push_back(element);
        }
    });
}

ElementData LocalDataManager::getElementData(int eId, int eType, int countryId) const
{
    for (const auto& e : m_elements)
        if (e.eId == eId && e.eType == eType && e.CountryId == countryId) return e;
    // No match gives an element with eId 0, so callers compare the ids to see whether it was
    // found.
    return ElementData();
}

// Replaces the element in memory and then stores its flags. An element missing from the loaded
// list is ignored, with nothing written. The write's result is not returned, so a caller that
// needs to know wraps the call in runTransaction.
void LocalDataManager::updateElementData(const ElementData& element)
{
    for (auto& e : m_elements) {
        if (e.eId == element.eId && e.eType == element.eType && e.CountryId == element.CountryId) {
            e = element;
            insertElementRecord(element);
            return;
        }
    }
}

std::vector<ElementData> LocalDataManager::getLockedElementList(int eType) const
{
    std::vector<ElementData> locked;
    for (const auto& e : m_elements) {
        // Elements unlocked by a task, type 5, are left out along with those already owned.
        if (e.eType != eType || e.IsUnlock != 0 || e.UnlockType == 5) continue;
        // Head 4 and animal 4 belong to the daily sign-in.
        if (e.eId == 4 && (eType == ElementTypeHead || eType == ElementTypeAnimal)) continue;
        locked.push_back(e);
    }
    return locked;
}

} // namespace melodrift
