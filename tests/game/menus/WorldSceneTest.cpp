// The world map as a player meets it: each country's unlocked share as a ring, the way back to
// the tab it was opened from, and the settings screen on top of it.
#include "tests/game/menus/MenuFixture.h"

#include "engine/ui/ProgressTimer.h"
#include "game/core/Navigation.h"
#include "game/localisation/SettingScene.h"
#include "game/menus/FavoriteScene.h"
#include "game/menus/MainScene.h"
#include "game/menus/WorldScene.h"

namespace {

using melodrift::Destination;
using melodrift::WorldScene;

class WorldMap : public tests::MenuFixture {
protected:
    static engine::Node* country(int i) { return find("Img_Country" + std::to_string(i)); }

    static engine::ProgressTimer* ring(int i, const char* name)
    {
        return dynamic_cast<engine::ProgressTimer*>(find(name, country(i)));
    }
};

TEST_F(WorldMap, EachCountryShowsItsUnlockedShare)
{
    ASSERT_EQ(launch(ToList), 0);
    struct Case {
        int unlocked;
        const char* timer; // the ring that is partly drawn, or none
        float percent;
        bool firstHalfFull; // the first half as a whole picture under it
        bool clear;
        const char* text;
    };
    const Case cases[] = {
        {15, "Timer_Progress1", 100.f, false, false, "15/30"}, // exactly half: the first half only
        {16, "Timer_Progress2", 6.f, true, false, "16/30"},    // 53 %
        {29, "Timer_Progress2", 92.f, true, false, "29/30"},   // 96 %
        {30, nullptr, 0.f, false, true, "30/30"},              // the badge; the layout's text stays
    };
    for (int i = 1; i <= 4; ++i) unlockSongs(i, cases[i - 1].unlocked);
    tapNamed("ImgBtn_Map");
    ASSERT_NE(running<WorldScene>(), nullptr);
    for (int i = 1; i <= 4; ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(c.unlocked);
        EXPECT_EQ(textOf("Text_Percent" + std::to_string(i)), c.text);
        EXPECT_EQ(shown(find("Img_Clear", country(i))), c.clear);
        EXPECT_EQ(shown(find("Img_ProgressBg", country(i))), !c.clear);
        EXPECT_EQ(find("Sprite_Progress1", country(i)) != nullptr, c.firstHalfFull);
        if (c.timer) {
            ASSERT_NE(ring(i, c.timer), nullptr);
            EXPECT_FLOAT_EQ(ring(i, c.timer)->getPercentage(), c.percent);
        } else {
            EXPECT_EQ(ring(i, "Timer_Progress1"), nullptr);
            EXPECT_EQ(ring(i, "Timer_Progress2"), nullptr);
        }
    }
    EXPECT_NE(dataFile("analytics.jsonl").find("show_Map"), std::string::npos);
}

TEST_F(WorldMap, CountriesStayInsideTheWindowOfEveryShape)
{
    for (const auto& [width, height] : {std::pair{432, 768}, std::pair{720, 1560}, std::pair{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        freshData("data" + std::to_string(height));
        m_options.width = width;
        m_options.height = height;
        ASSERT_EQ(launch(std::string(ToList) + "tap-node ImgBtn_Map\nwait-scene WorldScene 2\n"), 0);
        const engine::Size win = engine::Director::getInstance().getWinSize();
        for (int i = 1; i <= 4; ++i) {
            for (engine::Node* node : {country(i), find("Img_LabelBg", country(i))}) {
                ASSERT_NE(node, nullptr);
                const engine::Size size = node->getContentSize();
                const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2());
                const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
                EXPECT_GE(low.x, 0.f) << node->getName() << i;
                EXPECT_LE(high.x, win.width) << node->getName() << i;
                EXPECT_GE(low.y, 0.f) << node->getName() << i;
                EXPECT_LE(high.y, win.height) << node->getName() << i;
            }
        }
        m_runner.reset();
    }
}

TEST_F(WorldMap, ReturnGoesBackToTheTabItWasOpenedFrom)
{
    ASSERT_EQ(launch(ToList), 0);
    tapNamed("ImgBtn_Map");
    ASSERT_NE(running<WorldScene>(), nullptr);
    EXPECT_EQ(running<WorldScene>()->getFrom(), 1);
    tapNamed("ImgBtn_Return");
    ASSERT_NE(running<melodrift::MainScene>(), nullptr);

    tapNamed("ImgBtn_Favorite");
    ASSERT_NE(running<melodrift::FavoriteScene>(), nullptr);
    tapNamed("ImgBtn_Map");
    ASSERT_NE(running<WorldScene>(), nullptr);
    EXPECT_EQ(running<WorldScene>()->getFrom(), 2);
    tapNamed("ImgBtn_Return");
    EXPECT_NE(running<melodrift::FavoriteScene>(), nullptr);

    // Opened from a screen the map does not return to: the button stays put.
    WorldScene* nowhere = WorldScene::createScene(5);
    engine::Director::getInstance().replaceScene(nowhere);
    frames(2);
    ASSERT_EQ(running<WorldScene>(), nowhere);
    tapNamed("ImgBtn_Return");
    EXPECT_EQ(running<WorldScene>(), nowhere);
}

TEST(WorldMapFrom, EachMenuTabHasItsNumber)
{
    EXPECT_EQ(WorldScene::fromNumber(Destination::Home), 1);
    EXPECT_EQ(WorldScene::fromNumber(Destination::Favourites), 2);
    EXPECT_EQ(WorldScene::fromNumber(Destination::TileShop), 3);
    EXPECT_EQ(WorldScene::fromNumber(Destination::Challenge), 4);
    EXPECT_EQ(WorldScene::fromNumber(Destination::Play), 0);
}

TEST_F(WorldMap, SettingsOpenOnTopAndReturnToTheSameMap)
{
    ASSERT_EQ(launch(ToList), 0);
    tapNamed("ImgBtn_Map");
    WorldScene* map = running<WorldScene>();
    ASSERT_NE(map, nullptr);
    const engine::RefPtr<WorldScene> held(map);
    tapNamed("ImgBtn_Set");
    ASSERT_NE(running<melodrift::SettingScene>(), nullptr);
    tapNamed("ImgBtn_Return");
    ASSERT_EQ(running<WorldScene>(), map);
    // Built once again, not twice over.
    EXPECT_EQ(map->getRoot()->getParent(), map);
    int layouts = 0;
    for (engine::Node* child : map->getChildren()) layouts += child->getName() == "WorldScene" ? 1 : 0;
    EXPECT_EQ(layouts, 1);
    EXPECT_NE(ring(1, "Timer_Progress1"), nullptr);
    tapNamed("ImgBtn_Return");
    EXPECT_NE(running<melodrift::MainScene>(), nullptr);
}

} // namespace
