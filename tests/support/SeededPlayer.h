// A player row put into the database before a scripted launch, as a returning player has one.
#pragma once

#include "game/storage/UserData.h"

namespace tests {

// Player 1 with these coins, country 1 and sound on.
melodrift::UserData newPlayer(int coins);
// Stores the row and makes it the current player.
void storePlayer(const melodrift::UserData& user);

} // namespace tests
