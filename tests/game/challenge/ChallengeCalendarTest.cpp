// The calendar's arithmetic: month lengths and leap years, where a month starts in the week grid,
// the medal bar at the edges of its stretches, the stored box states, and a new month's songs.
#include "game/challenge/ChallengeCalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace melodrift;
namespace cal = melodrift::challenge;

TEST(ChallengeCalendar, MonthLengthsFollowTheGregorianLeapYears)
{
    struct Case {
        int year, month, days;
    };
    const Case cases[] = {{2027, 1, 31}, {2027, 2, 28}, {2028, 2, 29},  {2100, 2, 28}, {2000, 2, 29},
                          {2027, 4, 30}, {2027, 9, 30}, {2027, 12, 31}, {2027, 0, 0},  {2027, 13, 0}};
    for (const Case& c : cases) EXPECT_EQ(cal::monthDayNum(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(ChallengeCalendar, GridColumnsOfDayOneMatchTheRealCalendar)
{
    // 2027-03-17 is a Wednesday: March starts on a Monday.
    EXPECT_EQ(cal::firstWeekdayOf(17, 3), 1);
    // Day 1 itself, and a Saturday seventh.
    EXPECT_EQ(cal::firstWeekdayOf(1, 5), 5);
    EXPECT_EQ(cal::firstWeekdayOf(7, 6), 0);
    // Stepping back from March 2027 (Monday): February (28 days) also starts on a Monday, January
    // (31) on a Friday; forward again the same way.
    const int march = 1;
    const int february = cal::firstWeekdayBefore(march, 28);
    const int january = cal::firstWeekdayBefore(february, 31);
    EXPECT_EQ(february, 1);
    EXPECT_EQ(january, 5);
    EXPECT_EQ(cal::firstWeekdayAfter(january, 31), february);
    EXPECT_EQ(cal::firstWeekdayAfter(february, 28), march);
    // Wrapping past Saturday: December 2027 starts on a Wednesday, after November (30, Monday).
    EXPECT_EQ(cal::firstWeekdayAfter(1, 30), 3);
    EXPECT_EQ(cal::firstWeekdayBefore(0, 30), 5);
}

TEST(ChallengeCalendar, MedalBarFillsByItsStretches)
{
    struct Case {
        int medals, days;
        float percent;
    };
    const Case cases[] = {
        {0, 31, 0.f},
        {4, 31, 29.f},
        {5, 31, 38.f},
        {6, 31, 43.25f},
        {9, 31, 59.f},
        {10, 31, 68.f},
        {11, 31, 69.15f},
        {29, 31, 89.85f},
        {30, 31, 100.f},
        {31, 31, 100.f},
        // With 30 days, 29 medals already fill the bar while box 3 still needs 30.
        {28, 30, 89.79f},
        {29, 30, 100.f},
        {26, 28, 89.65f},
        {27, 28, 100.f},
        {-1, 31, 0.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cal::medalPercent(c.medals, c.days), c.percent, 0.01f) << c.medals << " of " << c.days;
    EXPECT_EQ(cal::boxThreshold(1, 30), 5);
    EXPECT_EQ(cal::boxThreshold(2, 30), 10);
    EXPECT_EQ(cal::boxThreshold(3, 30), 30);
}

TEST(ChallengeCalendar, BoxStatesReadAndWriteTheStoredText)
{
    EXPECT_EQ(cal::medalCountKey(2027, 3), "202703");
    EXPECT_EQ(cal::boxProgressKey(2027, 11), "202711_progress");
    struct Case {
        const char* text;
        int box1, box2, box3;
    };
    const Case cases[] = {
        {"10&20&30", 0, 0, 0},
        {"10&21&31", 0, 1, 1},
        {"", 0, 0, 0},
        // The first value for a box wins; boxes the text leaves out stay closed; junk is skipped.
        {"21&20&11", 1, 1, 0},
        {"31&x&90&5", 0, 0, 1},
    };
    for (const Case& c : cases) {
        const std::map<int, int> states = cal::parseBoxStates(c.text);
        EXPECT_EQ(states.at(1), c.box1) << c.text;
        EXPECT_EQ(states.at(2), c.box2) << c.text;
        EXPECT_EQ(states.at(3), c.box3) << c.text;
    }
    EXPECT_EQ(cal::formatBoxStates(cal::parseBoxStates("31&10")), "10&20&31");
}

std::vector<SongData> songs(int firstId, int count, bool unlocked)
{
    std::vector<SongData> list;
    for (int i = 0; i < count; ++i) {
        SongData song;
        song.SongId = firstId + i;
        song.CountryId = 1 + i % 4;
        song.BestScore = 10 * i;
        song.BestStarNum = i % 4;
        song.IsUnlock = unlocked;
        list.push_back(song);
    }
    return list;
}

TEST(ChallengeCalendar, ANewMonthGivesLockedSongsFirstAndFillsWithUnlockedOnes)
{
    struct Case {
        int month, locked, unlocked, days, lockedUsed, unlockedUsed;
    };
    const Case cases[] = {
        {3, 20, 30, 31, 20, 11}, // a long month with too few locked songs
        {3, 40, 30, 31, 31, 0},  // enough locked songs: no unlocked one
        {2, 28, 5, 28, 28, 0},   // exactly as many as days
        {4, 29, 5, 30, 29, 1},   // one short
        {3, 3, 4, 7, 3, 4},      // the songs run out: later days have none
    };
    for (const Case& c : cases) {
        const std::vector<ChallengeData> days =
            cal::generateMonth(2027, c.month, songs(1, c.locked, false), songs(1000, c.unlocked, true));
        ASSERT_EQ(static_cast<int>(days.size()), c.days) << c.locked;
        std::set<int> ids;
        int lockedUsed = 0;
        for (size_t i = 0; i < days.size(); ++i) {
            const ChallengeData& day = days[i];
            EXPECT_EQ(day.Day, static_cast<int>(i) + 1);
            EXPECT_EQ(day.Year, 2027);
            EXPECT_EQ(day.Month, c.month);
            EXPECT_FALSE(day.IsFinish);
            EXPECT_FALSE(day.IsEarned);
            ids.insert(day.SongId);
            if (day.SongId < 1000) {
                ++lockedUsed;
                EXPECT_FALSE(day.IsUnlock);
            } else {
                EXPECT_TRUE(day.IsUnlock);
            }
            const int k = day.SongId < 1000 ? day.SongId - 1 : day.SongId - 1000;
            EXPECT_EQ(day.BestScore, 10 * k);
            EXPECT_EQ(day.BestStar, k % 4);
            EXPECT_EQ(day.CountryId, 1 + k % 4);
        }
        EXPECT_EQ(ids.size(), days.size()) << "each song once";
        EXPECT_EQ(lockedUsed, c.lockedUsed) << c.locked;
        EXPECT_EQ(static_cast<int>(days.size()) - lockedUsed, c.unlockedUsed) << c.locked;
    }
}

} // namespace
