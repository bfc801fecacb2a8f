// The whole game launched on the song list, as the bonus games meet it: a player record seeded
// before launch, screens opened through navigation, frames run until something happens, and
// the database read back as a second process sees it.
#pragma once

#include "tests/game/app/LaunchFixture.h"

#include "engine/platform/Clock.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/Text.h"
#include "game/core/Navigation.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/SqliteShell.h"

#include <functional>
#include <string>

namespace tests {

class BonusFixture : public LaunchFixture {
protected:
    static constexpr const char* ToList = "wait-scene MainScene 2\nframes 30\n";

    // Launches on the song list with a player of that many coins.
    void launchWithCoins(int coins, const std::function<void()>& alsoSeed = {})
    {
        ASSERT_EQ(launch(ToList,
                         [coins, alsoSeed] {
                             melodrift::UserData user;
                             user.id = 1;
                             user.Coin = coins;
                             user.CountryId = user.BlockHeadId = user.BlockColorId = user.AnimalId = 1;
                             user.EffectEnable = 1;
                             user.Vibration = 1;
                             melodrift::LocalDataManager::getInstance().insertUserRecord(user);
                             if (alsoSeed) alsoSeed();
                         }),
                  0);
    }

    // Ends the run and starts the next one of the same test on a new writable folder.
    void nextRun(const std::string& dataName)
    {
        m_runner.reset();
        m_app.reset();
        resetSdkSession();
        freshData(dataName);
    }

    // Replaces the running scene with the destination's and runs until it has started.
    template <typename T> T* open(melodrift::Destination to)
    {
        melodrift::Navigation::getInstance().replaceScene(to);
        frames(3);
        return running<T>();
    }

    // The player's row as the database holds it now.
    static melodrift::UserData stored() { return melodrift::LocalDataManager::getInstance().loadUserRecordById(1); }
    std::string sql(const std::string& query) const { return sqliteShell(m_options.dataDir + "/LocalData.db", query); }
    // Owns every head, colour and animal, or only the ones of one type.
    static void ownElements(int onlyType = 0)
    {
        melodrift::LocalDataManager& local = melodrift::LocalDataManager::getInstance();
        for (melodrift::ElementData element : local.getAllElements()) {
            if (onlyType != 0 && element.eType != onlyType) continue;
            element.IsUnlock = 1;
            local.updateElementData(element);
        }
    }
};

} // namespace tests
