// The player's record: one row of UserRecord (coins, selections, sign-in state, settings) plus
// the values recomputed at every launch.
#pragma once

#include <cstdint>

namespace melodrift {

struct UserData {
    int id = 0;
    int Coin = 0;
    int CountryId = 0;
    int TotalStarNum = 0; // not stored: summed from the catalogue
    int64_t LastSignTime = 0;
    int BlockHeadId = 0;
    int BlockColorId = 0;
    int AnimalId = 0;
    int UsedStarNum = 0;
    int SingCount = 0;
    int EffectEnable = 0;
    bool IsGetSignAnimal = false;
    float AverageRate = 0.f;
    int PlayCount = 0;      // not stored
    bool IsNewUser = false; // not stored
    int LanguageId = 0;     // not stored
    int Vibration = 0;
};

} // namespace melodrift
