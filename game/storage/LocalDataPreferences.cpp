// The preference half of the local data: typed accessors and the launch-time checks. 64-bit
// times are stored as doubles, which hold whole seconds exactly.
#include "game/storage/LocalDataManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "game/sdk/PlatformFunc.h"

namespace melodrift {

namespace {

// Reads and writes player preferences by key in one shared store, and keeps two launch-time
// records in it: when the player first opened the game and when the daily counters were last
// reset. Writes made through the LocalDataManager setters end in notePreferencesSaved, which
// queues a retry if the store reports itself unsaved. The time helpers skip that step, so their
// callers must do it themselves.
constexpr int64_t kDaySeconds = 86400;

engine::Preferences& store() { return engine::Preferences::getInstance(); }

// A missing key reads as 0, which the checks below take as "never set".
int64_t getTime(const char* key) { return static_cast<int64_t>(store().getDoubleForKey(key, 0.0)); }

void setTime(const char* key, int64_t value) { store().setDoubleForKey(key, static_cast<double>(value)); }

} // namespace

int LocalDataManager::getUserIntValue(const char* key, int defaultValue) const
{
    return store().getIntegerForKey(key, defaultValue);
}

void LocalDataManager::setUserIntValue(const char* key, int value)
{
    store().setIntegerForKey(key, value);
    notePreferencesSaved();
}

bool LocalDataManager::getUserBoolValue(const char* key, bool defaultValue) const
{
    return store().getBoolForKey(key, defaultValue);
}

void LocalDataManager::setUserBoolValue(const char* key, bool value)
{
    store().setBoolForKey(key, value);
    notePreferencesSaved();
}

std::string LocalDataManager::getUserStringValue(const char* key, const std::string& defaultValue) const
{
    return store().getStringForKey(key, defaultValue);
}

void LocalDataManager::setUserStringValue(const char* key, const std::string& value)
{
    store().setStringForKey(key, value);
    notePreferencesSaved();
}

bool LocalDataManager::checkIsNewUser()
{
    const int64_t now = PlatformFunc::getUnixTimeSecond();
    int64_t first = getTime("first_open_time");
    if (first <= 0) {
        setTime("first_open_time", now);
        notePreferencesSaved();
        first = now;
    }
    // Whole days, rounded down: 172799 seconds after the first opening is still day 1 and new,
    // 172800 is day 2 and not.
    const bool isNew = (now - first) / kDaySeconds < 2;
    setUserBoolValue("key_user_type", isNew);
    return isNew;
}

int LocalDataManager::lastPlayedSongIdx() const { return getUserIntValue("last_play_song_idx", 1); }

void LocalDataManager::checkLocalDataStatistics()
{
    const int64_t now = PlatformFunc::getUnixTimeSecond();
    const int64_t last = getTime("last_update_time");
    // With no stamp stored, last is 0 and the difference is huge, so the first run falls through
    // and fills in the starting values.
    if (now - last < kDaySeconds) return;
    engine::log("Vantor update local data statistics: %lld,%lld", static_cast<long long>(now), static_cast<long long>(last));
    setTime("last_update_time", PlatformFunc::getZeroUnixTimeSecond());
    store().setIntegerForKey("full_ad_count", 0);
    store().setIntegerForKey("reward_ad_count", 0);
    store().setDoubleForKey("ad_paid_value", 0.0);
    store().setIntegerForKey("turntable_left_num", kTurnTableSpinsPerDay);
    store().setFloatForKey("ad_one_day_revenue", 0.f);
    store().setIntegerForKey("key_taichi_log_idx_new", 0);
    // The writes above go straight to the store, so this one check covers the whole batch.
    notePreferencesSaved();
}

int64_t LocalDataManager::lastDailyReset() const { return getTime("last_update_time"); }

// An unset step counts as 1, so the first call stores 2.
void LocalDataManager::updateNoviceStep() { setUserIntValue("novice_step", getUserIntValue("novice_step", 1) + 1); }

} // namespace melodrift
