// The tab bar of the menu scenes: every tab leads where it should and the scene's own does
// nothing; a tab whose screen the game does not have yet leaves the scene as it is.
#include "tests/game/menus/MenuFixture.h"

#include "engine/ui/ImageView.h"
#include "game/core/Navigation.h"

#include <typeinfo>

namespace {

using melodrift::Destination;
using melodrift::Navigation;

// Starts the game at the song list and taps each of the five tabs from two scenes, ten pairs in
// all. Each pair first goes to its starting scene through Navigation, so it doesn't depend on
// where the previous tap led. The helpers then read which tab is drawn as selected and which scene
// is running.
class Tabs : public tests::MenuFixture {
protected:
    static bool showing(Destination destination)
    {
        engine::Node* running = scene();
        // The text of a type name depends on the compiler and may carry extra characters, so the
        // scene's name is searched for inside it, not compared whole.
        return running &&
               std::string(typeid(*running).name()).find(melodrift::destinationSceneName(destination)) != std::string::npos;
    }

    static std::string tabPicture(const char* tab)
    {
        auto* image = dynamic_cast<engine::ImageView*>(find(tab));
        return image ? image->getTextureFile() : "";
    }
};

TEST_F(Tabs, EveryTabLeadsWhereItShould)
{
    ASSERT_EQ(launch(ToList), 0);
    struct Tab {
        const char* button;
        Destination to;
        const char* selected;
    };
    const Tab tabs[] = {
        {"ImgBtn_Map", Destination::WorldMap, "base_btn_tab_map_1.png"},
        {"ImgBtn_All", Destination::Home, "base_btn_tab_all_1.png"},
        {"ImgBtn_Favorite", Destination::Favourites, "base_btn_tab_favorite_1.png"},
        {"ImgBtn_Tile", Destination::TileShop, "base_btn_tab_tile_1.png"},
        {"ImgBtn_Challenge", Destination::Challenge, "base_btn_tab_challenge_1.png"},
    };
    for (const Destination from : {Destination::Home, Destination::Favourites}) {
        for (const Tab& tab : tabs) {
            SCOPED_TRACE(std::string(melodrift::destinationSceneName(from)) + " then " + tab.button);
            Navigation::getInstance().replaceScene(from);
            frames(30);
            // Both sides are booleans: the starting scene's tab must show its selected picture and
            // the other four must not.
            for (const Tab& other : tabs) EXPECT_EQ(tabPicture(other.button) == other.selected, other.to == from) << other.button;
            engine::Node* before = scene();
            tapNamed(tab.button);
            // The scene's own tab is handled first because a rebuilt scene would also pass
            // showing(); only comparing the pointers tells that the same scene stayed.
            if (tab.to == from) {
                EXPECT_EQ(scene(), before) << "the scene's own tab builds nothing";
            } else if (Navigation::getInstance().isBuilt(tab.to)) {
                EXPECT_TRUE(showing(tab.to));
            } else {
                EXPECT_EQ(scene(), before);
            }
        }
    }
}

} // namespace
