// A player on the real catalogue and a fresh database, for the result screen and the pop-ups it
// opens: a run can be set up as the play scene leaves it, and the catalogue bent per test.
#pragma once

#include "engine/base/Log.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "tests/game/ui/UiTestSupport.h"

#include <functional>
#include <string>

namespace tests {

class ResultFixture : public GameUiTest {
protected:
    static constexpr int StartCoins = 100;

    void SetUp() override
    {
        GameUiTest::SetUp();
        melodrift::JsonManager::getInstance().loadLanguageStrings();
        auto& store = melodrift::LocalDataManager::getInstance();
        store.createUserRecordTable();
        store.createSongRecordTable();
        store.createElementRecordTable();
        melodrift::UserData user = store.getCurUserData();
        user.id = 1;
        user.Coin = StartCoins;
        user.PlayCount = 0;
        user.BlockColorId = 1;
        user.BlockHeadId = 1;
        store.insertUserRecord(user);
        store.setCurUserData(user);
        store.loadAllElements();
        auto& songs = melodrift::SongDataManager::getInstance();
        songs.init();
        songs.loadAllSongs();
        melodrift::GameManager::getInstance().initGameData();
        auto& session = melodrift::GDataManager::getInstance();
        session.setShowRewardBtn(false);
        session.setCheckSign(false);
    }

    // The run the play scene leaves behind, for the song at catalogue position songIdx - 1.
    static void setRun(int songIdx, int score, int stars, int coins, int percent = 100)
    {
        auto& game = melodrift::GameManager::getInstance();
        game.setGameScore(score);
        game.setStarNum(stars);
        game.setCoinNum(coins);
        game.setCurPercent(percent);
        melodrift::SongDataManager::getInstance().setCurSongIdx(songIdx);
    }

    // Changes every catalogue song that matches, in memory only.
    static void editSongs(const std::function<void(melodrift::SongData&)>& edit)
    {
        auto& songs = melodrift::SongDataManager::getInstance();
        for (melodrift::SongData song : songs.getAllSongList()) {
            edit(song);
            songs.updateSongList(song);
        }
    }

    static melodrift::UserData storedUser() { return melodrift::LocalDataManager::getInstance().loadUserRecordById(1); }

    static engine::Node* findIn(engine::Node* root, const std::string& name)
    {
        return melodrift::UIHelper::getInstance().seekNodeByName(root, name);
    }

    static void tapNode(engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 at = node->convertToWorldSpaceAR(engine::Vec2());
        tap(at.x, at.y);
    }

    static std::string runningScene()
    {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene ? scene->getClassName() : "";
    }
};

} // namespace tests
