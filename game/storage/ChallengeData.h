// One day of the daily-challenge calendar: its song, the best result, and whether it is open,
// finished with three stars and paid its medal, as the database stores it.
#pragma once

namespace melodrift {

struct ChallengeData {
    int Year = 0;
    int Month = 0; // 1-12
    int Day = 0;
    int SongId = 0;
    int BestScore = 0;
    int BestStar = 0;
    int CountryId = 0;
    bool IsUnlock = false;
    bool IsFinish = false; // finished with three stars
    bool IsEarned = false; // medal awarded
};

} // namespace melodrift
