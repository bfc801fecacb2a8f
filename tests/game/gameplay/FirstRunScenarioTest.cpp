// The first song of a new player through the real runner: the tutorial screen, the tutorial song
// played by the autoplayer, the result with its one-time reward, then home to the song list; the
// next launch skips the tutorial.
#include "tests/game/app/LaunchFixture.h"

#include "engine/ui/Text.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/gameplay/GameRewardScene.h"
#include "game/localisation/NoviceScene.h"
#include "game/menus/MainScene.h"
#include "game/ui/UIHelper.h"

namespace {

using melodrift::LocalDataManager;

class FirstRun : public tests::LaunchFixture {
protected:
    void SetUp() override
    {
        LaunchFixture::SetUp();
        // An empty preferences object is what makes the launch a first run: no tutorial step and
        // no records are stored yet.
        preferences("{}");
        m_options.autoplay = true;
    }
};

TEST_F(FirstRun, TutorialSongEndsOnTheResultAndHomeLeadsToTheList)
{
    // The script stops on the result screen with the app still alive, so the checks below can read
    // its singletons and go on tapping. On a non-zero result the log is printed with the failure.
    ASSERT_EQ(launch("wait-scene NoviceScene 3\n"
                     "expect-text Text_SongName Twinkle, Twinkle, Little Star\n"
                     "wait 1\n"
                     "tap-node ImgBtn_Play\n"
                     "wait-scene GameScene 2\n"
                     "wait-scene GameRewardScene 120\n"
                     "wait 2\n"
                     "expect-node Node_Reward visible\n"),
              0)
        << dataFile("melodrift.log");
    const melodrift::GameManager& run = melodrift::GameManager::getInstance();
    ASSERT_GT(run.getGameScore(), 0);
    ASSERT_EQ(run.getStarNum(), 3) << "the autoplayer misses nothing";
    const melodrift::SongData saved = LocalDataManager::getInstance().loadSongRecordById(melodrift::NoviceScene::TutorialSongId);
    // With no earlier record, the best score must be exactly this run's score.
    EXPECT_EQ(saved.BestScore, run.getGameScore());
    EXPECT_EQ(saved.BestStarNum, 3);
    const auto* result = running<melodrift::GameRewardScene>();
    ASSERT_NE(result, nullptr);
    // Copied out now, because the result scene is left behind once Home is tapped.
    const int coins = result->getRunCoins();
    EXPECT_GE(coins, 1);
    // A new player starts without coins.
    EXPECT_EQ(LocalDataManager::getInstance().loadUserRecordById(1).Coin, coins);
    // The default of 0 differs from the expected 2, so a step that was never saved fails here.
    EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("novice_step", 0), 2);
    EXPECT_NE(dataFile("analytics.jsonl").find("\"event\":\"show_Settlement\""), std::string::npos);

    // The reward pop-up covers the buttons until it is closed.
    tap(melodrift::UIHelper::getInstance().seekNodeByName(engine::Director::getInstance().getRunningScene(), "ImgBtn_Close"));
    tap(melodrift::UIHelper::getInstance().seekNodeByName(engine::Director::getInstance().getRunningScene(), "ImgBtn_Home"));
    frames(3);
    ASSERT_NE(running<melodrift::MainScene>(), nullptr);
    // The first session is torn down completely, so the second launch can know the player only
    // from saved data. The preferences are deliberately not cleared in between.
    m_runner.reset();
    m_app.reset();

    m_options.autoplay = false;
    ASSERT_EQ(launch("wait-scene MainScene 3\n"), 0) << dataFile("melodrift.log");
    // The record has to survive the restart, not just sit in memory.
    EXPECT_EQ(LocalDataManager::getInstance().loadSongRecordById(melodrift::NoviceScene::TutorialSongId).BestStarNum, 3);
}

TEST_F(FirstRun, ResultSpeaksThePlayersLanguage)
{
    m_options.lang = "es";
    ASSERT_EQ(launch("wait-scene NoviceScene 3\n"
                     "expect-node Node_Other visible\n"
                     "tap-node ImgBtn_Play\n"
                     "wait-scene GameRewardScene 120\n"
                     "wait 2\n"),
              0)
        << dataFile("melodrift.log");
    engine::Node* scene = engine::Director::getInstance().getRunningScene();
    auto* best = dynamic_cast<engine::Text*>(melodrift::UIHelper::getInstance().seekNodeByName(scene, "Text_BestScore"));
    ASSERT_NE(best, nullptr);
    // rfind with position 0 matches only at the start, so this is a prefix test; the score after
    // the colon is left unchecked.
    EXPECT_EQ(best->getString().rfind(melodrift::JsonManager::getInstance().getMultyLanString("reward_text2") + ": ", 0), 0u);
    // Guards the check above: if the lookup fell back to English, label and expectation would
    // agree and the test would pass untranslated.
    EXPECT_NE(melodrift::JsonManager::getInstance().getMultyLanString("reward_text2"), "Best");
    engine::Node* claim = melodrift::UIHelper::getInstance().seekNodeByName(scene, "ImgBtn_Claim");
    // Searched from the claim button rather than the scene, so a Text_Title elsewhere on the
    // screen cannot be picked up.
    auto* caption = dynamic_cast<engine::Text*>(melodrift::UIHelper::getInstance().seekNodeByName(claim, "Text_Title"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->getString(), melodrift::JsonManager::getInstance().getMultyLanString("reward_claim"));
}

} // namespace
