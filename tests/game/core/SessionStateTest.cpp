/*
 * Checks three pieces of session state: the novice flag, which follows the stored tutorial step,
 * the values that GDataManager resets or keeps in init, and the run data that GameManager clears
 * in initGameData. The managers are singletons, so what one test sets stays for the next unless
 * something resets it.
 */
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

namespace {

using namespace melodrift;

TEST(SessionState, NoviceUntilTheTutorialStepReachesTwo)
{
    tests::GameSandbox sandbox;
    auto& data = GDataManager::getInstance();
    EXPECT_TRUE(data.getIsNovice()); // "novice_step" never written
    LocalDataManager::getInstance().updateNoviceStep();
    EXPECT_FALSE(data.getIsNovice());
    LocalDataManager::getInstance().updateNoviceStep();
    EXPECT_FALSE(data.getIsNovice());
}

TEST(SessionState, InitKeepsOffsetsAndChallengeDay)
{
    auto& data = GDataManager::getInstance();
    // The limit of 1 and the Japanese file differ from the 5 and the English file expected later,
    // so an init that did nothing would fail.
    data.setOffset(160.f);
    data.setAdLimitCount(1);
    data.setStringFile("Strings_ja.json");
    ChallengeData day;
    day.Day = 12;
    data.setCurChallengeData(day);
    data.init();
    EXPECT_EQ(data.getOffset(), 160.f);
    EXPECT_EQ(data.getCurChallengeData().Day, 12);
    EXPECT_EQ(data.getAdLimitCount(), 5);
    EXPECT_EQ(data.getStringFile(), "Strings_en.json");
    EXPECT_TRUE(data.getBtnClickEnable());
}

TEST(SessionState, NewRunClearsScoresAndHooks)
{
    auto& game = GameManager::getInstance();
    int paused = 0;
    game.setGamePause([&paused] { ++paused; });
    game.updateCoinNum(15);
    game.updateStarNum();
    game.setCurGameState(GameStateStopped);
    auto hook = game.getGamePause();
    ASSERT_TRUE(hook);
    hook();
    EXPECT_EQ(paused, 1);

    game.initGameData();
    EXPECT_FALSE(game.getGamePause());
    EXPECT_FALSE(game.getGameResume());
    EXPECT_EQ(game.getCoinNum(), 0);
    EXPECT_EQ(game.getStarNum(), 0);
    EXPECT_EQ(game.getCurGameState(), GameStateNew);
}

} // namespace
