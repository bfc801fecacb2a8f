// The player's lasting progress: the SQLite database "LocalData.db" (user, songs, elements,
// challenge days), the current user record and element list in memory, and typed preferences
// with the launch-time checks (new user, daily reset, tutorial step).
#pragma once

#include "engine/base/Ref.h"
#include "game/storage/ChallengeData.h"
#include "game/storage/ElementData.h"
#include "game/storage/SongData.h"
#include "game/storage/UserData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace melodrift {

// What the shared row callback is loading.
enum GetDataType : int {
    GetDataNone = 0,
    GetDataUser = 1,
    GetDataSong = 2,
    GetDataSongList = 3,
    GetDataElement = 4,
    GetDataElementList = 5,
    GetDataChallenge = 6,
    GetDataChallengeMonth = 7,
    GetDataChallengeBoxList = 8,
    GetDataStarBoxList = 9,
    GetDataCount = 10,
};

// Table helpers over an open database; all false when db is null.
bool tableIsExist(sqlite3* db, const std::string& name);
bool fieldIsExist(sqlite3* db, const std::string& table, const std::string& column);
bool insertValueField(sqlite3* db, const std::string& table, const std::string& column, const std::string& type,
                      double defaultValue);

class LocalDataManager : public engine::Ref {
public:
    static LocalDataManager& getInstance();
    void init();

    // Each opens the database, makes the table if it is missing, and closes it.
    void createUserRecordTable();
    void createSongRecordTable();
    void createElementRecordTable();
    void createChallengeRecordTable();
    void createChallengeBoxRecordTable();
    void createStarBoxRecordTable();

    // Loads return a zeroed record when there is no row, and also when the read failed: compare
    // getReadFailureCount() before and after to tell the two apart. Writes are true when stored;
    // one that fails outside a transaction is tried again later (see hasUnsavedWrites).
    UserData loadUserRecordById(int id);
    bool insertUserRecord(const UserData& user);
    bool updateUserRecord(const UserData& user);
    SongData loadSongRecordById(int songId);
    // Every stored song record, in one query: what the catalogue merges at launch.
    std::vector<SongData> loadAllSongRecords();
    bool insertSongRecord(const SongData& song);
    bool updateSongRecord(const SongData& song);
    ElementData loadElementRecord(int eId, int eType, int countryId);
    bool insertElementRecord(const ElementData& element);
    bool updateElementRecord(const ElementData& element);
    ChallengeData loadChallengeRecordByDate(int year, int month, int day);
    bool insertChallengeRecord(const ChallengeData& day);
    bool updateChallengeRecord(const ChallengeData& day);
    std::vector<ChallengeData> loadMonthChallengeRecord(int year, int month);
    // The challenge boxes (1-3) opened in a month, as the database knows them.
    bool insertChallengeBoxRecord(int year, int month, int box);
    std::vector<int> loadChallengeBoxRecord(int year, int month);
    // A song-list star box claimed (country from 1, box from 0): its coins land with this row.
    bool insertStarBoxRecord(int countryId, int box);
    // Reads every claimed star box once (the loading screen does), for loadStarBoxRecord.
    void loadAllStarBoxes();
    // The claimed boxes of a country.
    std::vector<int> loadStarBoxRecord(int countryId);
    // A lucky-wheel spin of the current day (since the last daily reset): its prize lands with
    // this row in one transaction, so a spin is used exactly when its prize is paid.
    bool insertTurnTableRecord(int rewardType, int rewardId);
    // Spins left today: the preference "turntable_left_num", never more than the day's stored
    // spins leave (a preference the database got ahead of is brought in line).
    int getTurnTableLeftNum();
    // Reads the day's stored spins again (the loading screen does, after the daily reset).
    void loadTurnTableSpins();
    static constexpr int kTurnTableSpinsPerDay = 5;

    UserData getCurUserData() const { return m_curUser; }
    void setCurUserData(const UserData& user) { m_curUser = user; }
    // Makes the record current and writes it; true when stored.
    bool updateUserData(const UserData& user);

    // The element list file merged with the database.
    void loadAllElements();
    const std::vector<ElementData>& getAllElements() const { return m_elements; }
    ElementData getElementData(int eId, int eType, int countryId) const;
    void updateElementData(const ElementData& element);
    // Locked elements a wheel or reel may hand out: no task unlocks, no sign-in head or animal.
    std::vector<ElementData> getLockedElementList(int eType) const;

    bool getShowCmp() const { return m_showCmp; }
    void setShowCmp(bool value) { m_showCmp = value; }

    // Typed preferences, read and written straight through to the store.
    int getUserIntValue(const char* key, int defaultValue) const;
    void setUserIntValue(const char* key, int value);
    bool getUserBoolValue(const char* key, bool defaultValue) const;
    void setUserBoolValue(const char* key, bool value);
    std::string getUserStringValue(const char* key, const std::string& defaultValue) const;
    void setUserStringValue(const char* key, const std::string& value);

    // True during the first two whole days after the first launch.
    bool checkIsNewUser();
    int lastPlayedSongIdx() const;
    // Resets the daily counters at the first launch after each UTC midnight.
    void checkLocalDataStatistics();
    // When the daily counters were last reset ("last_update_time", a UTC midnight).
    int64_t lastDailyReset() const;
    void updateNoviceStep();

    std::string getDatabasePath() const;
    // Reads that could not be made (the file locked, unreadable, damaged) since the process began.
    int getReadFailureCount() const { return m_readFailures; }
    // Keeps the file open until releaseOpening: the loading screen's reads and writes, spread
    // over its frames, and the first screen's after it share one opening instead of one each.
    // A second hold is ignored; a hold on a file no longer the writable folder's ends.
    void holdOpening();
    void releaseOpening();
    bool isHeldOpen() const { return m_heldOpen; }
    // How many times the file was opened since the process began.
    int getOpenCount() const { return m_openCount; }

    // Runs body inside one SQLite transaction: every LocalDataManager write made while it runs
    // lands together or not at all. body returns false to roll back; on rollback the in-memory
    // user record and element list are put back as they were. True when committed. A call made
    // inside another joins it: its false rolls back the whole.
    bool runTransaction(const std::function<bool()>& body);
    // As runTransaction; when the storage failed (not body), body runs again every kRetryInterval
    // until it commits, so it must hold copies of what it stores, never a screen's fields.
    bool runTransactionOrRetry(std::function<bool()> body);
    // Writes that failed and wait for another try; the player is told while there are any.
    bool hasUnsavedWrites() const;
    void retryPendingWrites();
    static constexpr float kRetryInterval = 2.f;
    // Posted when a write fails with none waiting before it, and when the last waiting one lands.
    static constexpr const char* kSaveFailedEvent = "local_data_save_failed";
    static constexpr const char* kSavedEvent = "local_data_saved";
    // Inside a transaction: undo runs if it rolls back, so state kept elsewhere in memory (the
    // song catalogue) goes back with it. Outside one it is dropped.
    void onRollback(std::function<void()> undo);

private:
    LocalDataManager();

    // Inside a transaction the one open handle is reused and closing waits for its end.
    bool openDatabase();
    void closeDatabase();
    // Runs body with the file opened once for all its statements (reads that belong together).
    void holdOpen(const std::function<void()>& body);
    bool insertOrUpdateUserRecord(const UserData& user);
    // Notes a failed statement: inside a transaction nothing after it may land.
    void noteFailure(int rc);
    // Outside a transaction: forgets the waiting write of key when stored, else keeps retry for
    // it (replacing an older one). Returns stored.
    bool trackWrite(const std::string& key, bool stored, std::function<void()> retry);
    bool keepForRetry(const std::string& key, bool stored, std::function<void()> retry);
    // The preference file is written whole at every change: a failed one waits like a row.
    void notePreferencesSaved();
    void retryPreferences();
    void retryTransaction(const std::string& key, const std::function<bool()>& body);
    void announceSaved();
    enum class FileState { Sound, Unknown, Unusable };
    // A quick integrity check; a damaged file is salvaged into a fresh one and kept beside it.
    // Unknown when the file could not be checked now (locked).
    FileState checkDatabase();
    bool reopenDatabase();
    bool execute(const std::string& sql, const char* label);
    // Runs one select through the row callback; false when the database could not be used.
    bool select(const std::string& sql, GetDataType type);
    // False when the table is neither there nor made.
    bool ensureTable(const char* name, const char* createSql, bool migrate);
    // select, after making sure of the table; a table that cannot be made is a failed read.
    bool selectFrom(const char* table, const char* createSql, bool migrate, const std::string& sql, GetDataType type);
    static int rowCallback(void* self, int columns, char** values, char** names);
    // Stored spins of the daily reset day; -1 when they could not be read.
    int turnTableSpinsOf(int64_t day);

    sqlite3* m_db = nullptr;
    std::string m_errorMsg;
    GetDataType m_getDataType = GetDataNone;
    bool m_rowFound = false;
    UserData m_userBuffer;
    UserData m_curUser;
    SongData m_songBuffer;
    ElementData m_elementBuffer;
    ChallengeData m_challengeBuffer;
    std::vector<ChallengeData> m_challengeList;
    std::vector<SongData> m_songList;
    // The boxes the last box query read (challenge or star boxes).
    std::vector<int> m_challengeBoxList;
    // Claimed star boxes by country, read once.
    std::map<int, std::vector<int>> m_starBoxes;
    bool m_starBoxesRead = false;
    std::string m_starBoxesPath;
    std::vector<int> m_starBoxCountries;
    // What the last count(*) query read.
    int m_countBuffer = 0;
    // The day's stored spins, read once per daily reset and file; -1 when unread.
    int m_turnTableSpins = -1;
    int64_t m_turnTableDay = 0;
    std::string m_turnTablePath;
    std::vector<ElementData> m_elements;
    bool m_showCmp = false;
    // The database file already checked in this process.
    std::string m_checkedPath;
    int m_readFailures = 0;
    int m_transactionDepth = 0;
    int m_holdDepth = 0;
    bool m_heldOpen = false;
    std::string m_heldPath;
    int m_openCount = 0;
    bool m_transactionFailed = false;
    std::vector<std::function<void()>> m_rollbackSteps;
    // The last transaction failed in the storage, not because its body refused.
    bool m_transactionBrokeDown = false;
    struct PendingWrite {
        std::string key;
        std::function<void()> retry;
    };
    std::vector<PendingWrite> m_pendingWrites;
    std::string m_pendingPath;
    bool m_retrying = false;
    int m_retriedTransactions = 0;
};

} // namespace melodrift
