/*
 * Builds a minimal user row and puts it in place through LocalDataManager: the table is created
 * before the insert, then the same row becomes current.
 */
#include "tests/support/SeededPlayer.h"

#include "game/storage/LocalDataManager.h"

namespace tests {

melodrift::UserData newPlayer(int coins)
{
    melodrift::UserData user;
    user.id = 1;
    user.Coin = coins;
    user.CountryId = 1;
    user.EffectEnable = 1;
    return user;
}

void storePlayer(const melodrift::UserData& user)
{
    melodrift::LocalDataManager& data = melodrift::LocalDataManager::getInstance();
    data.createUserRecordTable();
    data.insertUserRecord(user);
    data.setCurUserData(user);
}

} // namespace tests
