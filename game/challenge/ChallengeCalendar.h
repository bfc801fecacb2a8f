// The arithmetic of the daily-challenge calendar: month lengths, where a month starts in the
// week grid, the medal bar's fill, the box thresholds and their stored states, and the songs
// a new month gives its days.
#pragma once

#include "game/storage/ChallengeData.h"
#include "game/storage/SongData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace melodrift::challenge {

constexpr int BoxCount = 3;
constexpr int BoxCoins[BoxCount] = {100, 200, 300};
constexpr int GridCells = 42;

struct LocalDate {
    int year = 0;
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int weekday = 0; // 0 Sunday ... 6 Saturday
};

// The calendar date of a Unix time in the local time zone.
LocalDate localDate(int64_t unixSeconds);

bool isLeapYear(int year);
int monthDayNum(int year, int month);

// Grid column (0 Sunday) of day 1 of the month that holds a day on the given weekday.
int firstWeekdayOf(int day, int weekday);
// Grid column of day 1 of the month before, knowing that month's length.
int firstWeekdayBefore(int firstWeekday, int daysOfMonthBefore);
// Grid column of day 1 of the month after, knowing the length of the month left.
int firstWeekdayAfter(int firstWeekday, int daysOfMonthLeft);

// How full the medal bar is, 0-100, for that many medals in a month of days days.
float medalPercent(int medals, int days);
// Medals that open box 1, 2 or 3.
int boxThreshold(int box, int days);

// Preference keys of a month: its medal count and its box states.
std::string medalCountKey(int year, int month);
std::string boxProgressKey(int year, int month);
// "10&20&31": box x 10 + state for each box; the first value for a box wins, and a box the
// text does not name is closed.
std::map<int, int> parseBoxStates(const std::string& text);
std::string formatBoxStates(const std::map<int, int>& states);

// The days of a new month: locked songs first, then unlocked ones picked at random until every
// day has a song or none is left; each song once, in random order over the days.
std::vector<ChallengeData> generateMonth(int year, int month, std::vector<SongData> locked, std::vector<SongData> unlocked);

} // namespace melodrift::challenge
