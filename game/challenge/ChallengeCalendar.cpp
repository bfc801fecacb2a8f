// The calendar's numbers. The medal bar is not linear: its boxes sit at 38 %, 68 % and the end,
// and each stretch between them fills at its own pace.
#include "game/challenge/ChallengeCalendar.h"

#include "game/core/Helpers.h"

#include <cstdio>
#include <ctime>

namespace melodrift::challenge {

// Computes the numbers and texts the daily challenge calendar is built on, keeping nothing between
// calls. A date from localDate fixes the column of a month's first day, and from there the grid
// can move a month at a time using only month lengths modulo 7. Box states travel as text through
// formatBoxStates and parseBoxStates, which must agree on the format, and generateMonth deals
// songs out to the days that monthDayNum counts.
LocalDate localDate(int64_t unixSeconds)
{
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int monthDayNum(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Whole weeks leave the column unchanged, so only (day - 1) % 7 is stepped back: day 12 on a
// Monday gives 1 - 4 = -3, which wraps to 4, a Thursday.
int firstWeekdayOf(int day, int weekday)
{
    const int first = weekday - (day - 1) % 7;
    return first < 0 ? first + 7 : first;
}

int firstWeekdayBefore(int firstWeekday, int daysOfMonthBefore)
{
    const int first = firstWeekday - daysOfMonthBefore % 7;
    return first < 0 ? first + 7 : first;
}

// The next month starts where this one ends: column 5 plus 31 % 7 = 3 gives 8, which wraps to 1.
int firstWeekdayAfter(int firstWeekday, int daysOfMonthLeft)
{
    const int first = firstWeekday + daysOfMonthLeft % 7;
    return first > 6 ? first - 7 : first;
}

float medalPercent(int medals, int days)
{
    const int c = medals < 0 ? 0 : medals;
    if (c <= 4) return static_cast<float>(c) * 0.25f * 29.f;
    if (c == 5) return 38.f;
    // Five medals give 38 and nine give 38 + 4 * 0.25 * 21 = 59; the tenth then jumps to the box
    // at 68.
    if (c <= 9) return 38.f + static_cast<float>(c - 5) * 0.25f * 21.f;
    if (c == 10) return 68.f;
    if (c <= days - 2) return 68.f + static_cast<float>(c - 10) / static_cast<float>(days - 11) * 23.f;
    return 100.f;
}

int boxThreshold(int box, int days)
{
    switch (box) {
    case 1: return 5;
    case 2: return 10;
    default: return days;
    }
}

std::string medalCountKey(int year, int month)
{
    char key[32];
    std::snprintf(key, sizeof key, "%.4d%.2d", year, month);
    return key;
}

std::string boxProgressKey(int year, int month) { return medalCountKey(year, month) + "_progress"; }

std::map<int, int> parseBoxStates(const std::string& text)
{
    std::map<int, int> states;
    for (int box = 1; box <= BoxCount; ++box) states[box] = 0;
    std::vector<int> values;
    Split2Int(text, values, "&");
    std::map<int, bool> seen;
    for (int value : values) {
        const int box = value / 10;
        // Repeats are tracked in seen because states already holds a 0 for each box: "21&20"
        // leaves box 2 at state 1.
        if (box < 1 || box > BoxCount || seen[box]) continue;
        seen[box] = true;
        states[box] = value % 10;
    }
    return states;
}

std::string formatBoxStates(const std::map<int, int>& states)
{
    std::string text;
    for (const auto& [box, state] : states) {
        if (!text.empty()) text += "&";
        // A state must stay a single digit, since parseBoxStates splits the number with / 10 and %
        // 10.
        text += std::to_string(box) + std::to_string(state);
    }
    return text;
}

std::vector<ChallengeData> generateMonth(int year, int month, std::vector<SongData> locked, std::vector<SongData> unlocked)
{
    const int days = monthDayNum(year, month);
    std::vector<SongData>& pool = locked;
    // Unlocked songs only cover a shortfall: with 20 locked songs and 31 days, at most 11 are
    // added.
    while (static_cast<int>(pool.size()) < days && !unlocked.empty()) {
        const size_t pick = static_cast<size_t>(RandomValue(static_cast<int>(unlocked.size()), 0));
        pool.push_back(unlocked[pick]);
        unlocked.erase(unlocked.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    std::vector<ChallengeData> records;
    for (int day = 1; day <= days && !pool.empty(); ++day) {
        const size_t pick = static_cast<size_t>(RandomValue(static_cast<int>(pool.size()), 0));
        const SongData& song = pool[pick];
        ChallengeData record;
        record.Year = year;
        record.Month = month;
        record.Day = day;
        record.SongId = song.SongId;
        record.BestScore = song.BestScore;
        record.BestStar = song.BestStarNum;
        record.CountryId = song.CountryId;
        record.IsUnlock = song.IsUnlock;
        records.push_back(record);
        // Erased last, because song refers into pool and its fields must be copied first.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return records;
}

} // namespace melodrift::challenge
