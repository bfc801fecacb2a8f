// The top bar's video button on every menu scene: its badge counts the videos left, and with
// none left the button stays and tells the player how to get more.
#include "tests/game/menus/MenuFixture.h"

#include "engine/scene/NodeSearch.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"

namespace {

using melodrift::Destination;

class TopBarVideo : public tests::MenuFixture {};

TEST_F(TopBarVideo, WithNoVideoLeftTheButtonStaysAndSaysToRestart)
{
    ASSERT_EQ(launch(ToList), 0);
    const std::string limitText = melodrift::JsonManager::getInstance().getMultyLanString("coin_limit_text");
    for (const Destination screen :
         {Destination::Home, Destination::Favourites, Destination::TileShop, Destination::Animals, Destination::Challenge}) {
        for (const int left : {1, 0}) {
            SCOPED_TRACE(std::string(melodrift::destinationSceneName(screen)) + " with " + std::to_string(left) + " left");
            melodrift::GDataManager::getInstance().setAdLimitCount(left);
            melodrift::Navigation::getInstance().replaceScene(screen);
            frames(30);
            ASSERT_TRUE(shown(find("Img_AdCoin")));
            EXPECT_EQ(shown(find("Text_Num")), left > 0);
            if (left > 0) continue;
            tapNamed("Img_AdCoin");
            frames(20);
            engine::Node* tip = engine::seekShownNodeByName(scene(), "Img_TipBg2");
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(textOf("Text_Content", tip), limitText);
        }
    }
}

} // namespace
