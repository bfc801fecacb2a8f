// The player's preferences: the new-user window, the daily reset, typed values and defaults.
#include "game/storage/LocalDataManager.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

namespace {

using namespace melodrift;

constexpr double kHour = 3600.0;
constexpr double kMidnight = 1798761600.0; // 2027-01-01 00:00 UTC

TEST(LocalPreferences, NewUserForTwoWholeDays)
{
    tests::GameSandbox sandbox({}, kMidnight + 5 * kHour);
    auto& local = LocalDataManager::getInstance();
    auto& clock = engine::Clock::getInstance();
    EXPECT_TRUE(local.checkIsNewUser());
    EXPECT_EQ(engine::Preferences::getInstance().getDoubleForKey("first_open_time"), kMidnight + 5 * kHour);
    clock.advance(47 * kHour);
    EXPECT_TRUE(local.checkIsNewUser());
    EXPECT_TRUE(local.getUserBoolValue("key_user_type", false));
    clock.advance(1 * kHour);
    EXPECT_FALSE(local.checkIsNewUser());
    EXPECT_FALSE(local.getUserBoolValue("key_user_type", true));
}

// Marks a counter so a reset shows, runs the check and says whether it reset.
bool resetRuns(double at)
{
    auto& local = LocalDataManager::getInstance();
    engine::Clock::getInstance().set(at);
    local.setUserIntValue("turntable_left_num", 1);
    local.checkLocalDataStatistics();
    return local.getUserIntValue("turntable_left_num", -1) == 5;
}

TEST(LocalPreferences, DailyResetOncePerUtcDay)
{
    tests::GameSandbox sandbox({}, kMidnight);
    auto& prefs = engine::Preferences::getInstance();
    prefs.setIntegerForKey("full_ad_count", 7);
    prefs.setDoubleForKey("ad_paid_value", 1.5);

    // First launch: the mark is 0, so it resets at once, to the day's midnight.
    EXPECT_TRUE(resetRuns(kMidnight + 23 * kHour + 59 * 60));
    EXPECT_EQ(prefs.getIntegerForKey("full_ad_count", -1), 0);
    EXPECT_EQ(prefs.getDoubleForKey("ad_paid_value", -1), 0.0);
    EXPECT_EQ(prefs.getDoubleForKey("last_update_time"), kMidnight);
    // Two minutes later it is the next UTC day.
    EXPECT_TRUE(resetRuns(kMidnight + 24 * kHour + 60));
    EXPECT_FALSE(resetRuns(kMidnight + 47 * kHour));
    // The clock moved back before the mark: nothing until the mark's next day.
    EXPECT_FALSE(resetRuns(kMidnight + 2 * kHour));
    EXPECT_FALSE(resetRuns(kMidnight + 47 * kHour + 59 * 60));
    EXPECT_TRUE(resetRuns(kMidnight + 48 * kHour));
}

TEST(LocalPreferences, TypedValuesAndDefaults)
{
    tests::GameSandbox sandbox;
    auto& local = LocalDataManager::getInstance();
    EXPECT_EQ(local.lastPlayedSongIdx(), 1);
    local.setUserIntValue("last_play_song_idx", 12);
    EXPECT_EQ(local.lastPlayedSongIdx(), 12);
    EXPECT_EQ(local.getUserStringValue("star_box_progress", "10&10"), "10&10");
    local.setUserStringValue("star_box_progress", "1&2");
    EXPECT_EQ(local.getUserStringValue("star_box_progress", ""), "1&2");
    EXPECT_EQ(local.getUserIntValue("user_select_lan_id", -1), -1);
}

} // namespace
