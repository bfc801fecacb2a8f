// Screens that the settings or a practice run are pushed over: back on top they are the screens
// the player left, with nothing built, paid or logged again, and in the language chosen up there.
#include "tests/game/menus/MenuFixture.h"

#include "engine/ui/TableView.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/gameplay/GameRewardScene.h"
#include "game/localisation/SettingScene.h"
#include "game/menus/MainScene.h"
#include "game/menus/SongDataCell.h"
#include "game/menus/WorldScene.h"
#include "tests/support/AnalyticsLog.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using melodrift::Destination;
using melodrift::Navigation;

constexpr int kRussian = 3; // position in the picker, id 8

// Each test takes its baselines first, covers the screen, then compares. The same scene pointer
// shows that the screen was kept, and equal counts show that coming back added nothing.
class CoveredScreens : public tests::MenuFixture {
protected:
    // Counts the node itself and, by recursion, everything beneath it, so a leaf gives 1 and a
    // parent of two leaves gives 3. The node must not be null.
    static int nodeCount(const engine::Node* node)
    {
        int count = 1;
        for (const engine::Node* child : node->getChildren()) count += nodeCount(child);
        return count;
    }

    // Reads the log file afresh on each call, so a count is right only for that moment. The space
    // added to the name makes it match as a whole word: "show_Main" does not count an event whose
    // name merely begins that way.
    int eventCount(const std::string& name) const
    {
        const std::vector<std::string> events = tests::analyticsEvents(dataFile("analytics.jsonl"));
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(name + " ", 0) == 0; }));
    }

    // The settings pushed over the running screen, the language picked there (or not), and back.
    static void throughSettings(int languagePosition = -1)
    {
        Navigation::getInstance().pushScene(Destination::Settings);
        frames(3);
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // for themselves which screen is running afterwards.
        ASSERT_NE(running<melodrift::SettingScene>(), nullptr);
        // Position 0 is a real choice, the first language in the picker, so "no choice" has to be
        // negative.
        if (languagePosition >= 0) {
            tapNamed("ImgBtn_Language");
            // The picker's nodes are numbered from 1 and positions from 0: position 3 taps
            // Img_Language4.
            tap(find("Img_Language" + std::to_string(languagePosition + 1)));
            tapNamed("ImgBtn_Close");
        }
        tapNamed("ImgBtn_Return");
    }

    // A practice run of song 1 pushed over the running screen, played a little, and left.
    static void throughPractice()
    {
        // The index counts from 0, so song 1 is at index 0.
        const melodrift::SongData song = melodrift::SongDataManager::getInstance().getSongDataByIndex(0);
        ASSERT_TRUE(Navigation::getInstance().startPractice(song, melodrift::PracticeSettings{}));
        frames(3);
        engine::Scene* top = engine::Director::getInstance().getRunningScene();
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(top->getClassName(), "GameScene") << "the practice run is on top";
        frames(60);
        Navigation::getInstance().popScene();
        frames(3);
    }

    // The result screen of a run of song 2, as the play scene leaves it, counted up and settled.
    melodrift::GameRewardScene* toResult()
    {
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks need a function that
        // returns void. Callers check the returned pointer instead.
        EXPECT_EQ(launch(ToList), 0);
        melodrift::GameManager& game = melodrift::GameManager::getInstance();
        // The run's figures go into the managers before the scene is replaced, so they are in
        // place when the result screen is built. The tests look for this 120 again in its labels.
        game.setGameScore(120);
        game.setStarNum(1);
        game.setCoinNum(7);
        game.setCurPercent(40);
        melodrift::SongDataManager::getInstance().setCurSongIdx(2);
        Navigation::getInstance().replaceScene(Destination::SongResult);
        frames(240);
        return running<melodrift::GameRewardScene>();
    }
};

TEST_F(CoveredScreens, TheSongListComesBackAsItWasLeft)
{
    ASSERT_EQ(launch(ToList), 0);
    frames(60);
    auto* list = running<melodrift::MainScene>();
    ASSERT_NE(list, nullptr);
    engine::TableView* table = list->getTableView();
    ASSERT_NE(table, nullptr);
    // Moved 1234 away from the offset of the list's top, so a list that went back to its top on
    // return would fail the offset check.
    table->setContentOffset(table->minContainerOffset() + engine::Vec2(0.f, 1234.f));
    frames(2);
    const engine::Vec2 offset = table->getContentOffset();
    const int nodes = nodeCount(list);
    // Events are compared with what the launch had already logged, not with fixed numbers, so only
    // what a cover adds can fail the test.
    const int shows = eventCount("show_Main");
    const int exposures = eventCount("adv_btn_exposure");
    // The lambdas are needed for the default argument: throughSettings itself takes an int and
    // does not fit a function without parameters.
    const std::vector<std::pair<const char*, std::function<void()>>> covers = {{"settings", [] { throughSettings(); }},
                                                                               {"practice", [] { throughPractice(); }}};
    for (const auto& [what, cover] : covers) {
        SCOPED_TRACE(what);
        cover();
        // Fatal, because the checks below go on using list and table, which are good only while
        // this same scene is alive.
        ASSERT_EQ(running<melodrift::MainScene>(), list);
        EXPECT_EQ(list->getTableView(), table);
        EXPECT_EQ(table->getContentOffset(), offset);
        EXPECT_EQ(nodeCount(list), nodes);
        EXPECT_EQ(eventCount("show_Main"), shows);
        EXPECT_EQ(eventCount("adv_btn_exposure"), exposures);
        // Still a list the player can use.
        frames(30);
        EXPECT_TRUE(table->isTouchEnabled());
    }
}

TEST_F(CoveredScreens, TheResultScreenPaysLogsAndPlaysItsArrivalOnce)
{
    melodrift::GameRewardScene* result = toResult();
    ASSERT_NE(result, nullptr);
    // Read after the 240 frames in toResult, so what the arrival pays is already in this baseline.
    const int coins = melodrift::LocalDataManager::getInstance().loadUserRecordById(1).Coin;
    const int nodes = nodeCount(result);
    const int exposures = eventCount("adv_btn_exposure");
    ASSERT_EQ(eventCount("show_Settlement"), 1);
    for (const auto& cover :
         {std::function<void()>([] { throughSettings(); }), std::function<void()>([] { throughPractice(); })}) {
        cover();
        ASSERT_EQ(running<melodrift::GameRewardScene>(), result);
        // Gives an arrival that wrongly ran again the time to pay, log and count up before the
        // checks look.
        frames(120);
        EXPECT_EQ(melodrift::LocalDataManager::getInstance().loadUserRecordById(1).Coin, coins);
        EXPECT_EQ(eventCount("show_Settlement"), 1);
        EXPECT_EQ(eventCount("adv_btn_exposure"), exposures);
        EXPECT_EQ(nodeCount(result), nodes);
        EXPECT_EQ(textOf("AtlasLabel_Score"), "120");
    }
}

TEST_F(CoveredScreens, TheSettingsComeBackFromTheKeysAndTheCalibrationBuiltOnce)
{
    ASSERT_EQ(launch(ToList), 0);
    Navigation::getInstance().pushScene(Destination::Settings);
    frames(3);
    auto* settings = running<melodrift::SettingScene>();
    ASSERT_NE(settings, nullptr);
    const int nodes = nodeCount(settings);
    for (const char* button : {"ImgBtn_Keys", "ImgBtn_Calibrate"}) {
        SCOPED_TRACE(button);
        tapNamed(button);
        // Asked for as the base type because the two buttons lead to different screens; all that
        // matters here is that the settings are no longer on top.
        ASSERT_NE(running<melodrift::BaseScene>(), settings);
        // The name is looked up on the screen now on top, so this leaves the keys or the
        // calibration, while the same tap after the loop leaves the settings.
        tapNamed("ImgBtn_Return");
        ASSERT_EQ(running<melodrift::SettingScene>(), settings);
        EXPECT_EQ(nodeCount(settings), nodes);
    }
    tapNamed("ImgBtn_Return");
    EXPECT_NE(running<melodrift::MainScene>(), nullptr);
}

TEST_F(CoveredScreens, ALanguageChosenInTheSettingsShowsOnReturn)
{
    const melodrift::JsonManager& strings = melodrift::JsonManager::getInstance();
    melodrift::GameRewardScene* result = toResult();
    ASSERT_NE(result, nullptr);
    // Kept from before the change. Comparing only with the string table would also pass if neither
    // the label nor the table had changed language.
    const std::string englishBest = textOf("Text_BestScore");
    throughSettings(kRussian);
    // What is stored is the language's id, not its place in the picker: position 3 is saved as 8.
    ASSERT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().LanguageId, 8);
    ASSERT_EQ(running<melodrift::GameRewardScene>(), result);
    EXPECT_NE(textOf("Text_BestScore"), englishBest);
    EXPECT_EQ(textOf("Text_BestScore"), strings.getMultyLanString("reward_text2") + ": 120");

    // The list, scrolled to its top, has the country row's box tips in words.
    Navigation::getInstance().replaceScene(Destination::Home);
    frames(60);
    auto* list = running<melodrift::MainScene>();
    ASSERT_NE(list, nullptr);
    list->getTableView()->setContentOffset(list->getTableView()->minContainerOffset());
    frames(2);
    const std::string russianTip = textOf("Text_Value_BoxTip1");
    // Back from Russian to the first language, so the list is tested in the opposite direction to
    // the result screen.
    throughSettings(0);
    ASSERT_EQ(running<melodrift::MainScene>(), list);
    EXPECT_NE(textOf("Text_Value_BoxTip1"), russianTip);
    // Threshold 0 belongs to box 1, hence Text_Value_BoxTip1; the tip is built from that number of
    // stars.
    EXPECT_EQ(textOf("Text_Value_BoxTip1"), strings.getCountString("map_box_tip", melodrift::SongDataCell::BoxStarThresholds[0]));

    Navigation::getInstance().replaceScene(Destination::WorldMap);
    frames(3);
    auto* map = running<melodrift::WorldScene>();
    ASSERT_NE(map, nullptr);
    // In the first language the map hides this text, and in Russian it shows it, so coming back
    // must change the label's visibility as well as its words.
    EXPECT_FALSE(shown(find("Text_Title")));
    // Goes in by the map's own settings button, where throughSettings would push the scene
    // directly.
    tapNamed("ImgBtn_Set");
    tapNamed("ImgBtn_Language");
    tap(find("Img_Language" + std::to_string(kRussian + 1)));
    tapNamed("ImgBtn_Close");
    tapNamed("ImgBtn_Return");
    ASSERT_EQ(running<melodrift::WorldScene>(), map);
    EXPECT_TRUE(shown(find("Text_Title")));
    EXPECT_EQ(textOf("Text_Title"), strings.getMultyLanString("map_title"));
}

} // namespace
