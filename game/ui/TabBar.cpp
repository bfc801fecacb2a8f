// Each tab has a normal picture and a selected one, for the tab of the scene showing.
#include "game/ui/TabBar.h"

#include "engine/ui/ImageView.h"
#include "game/ui/UIHelper.h"

namespace melodrift {

namespace {

// One row of the tab table. bind() uses the destination only to choose between the two pictures;
// where a tap leads is decided by the handler, so both must name the same screen.
struct Tab {
    const char* button;
    const char* normal;
    const char* selected;
    Destination to;
    void (TabBar::*handler)(engine::Ref*);
};

constexpr Tab kTabs[] = {
    {"ImgBtn_Map", "base_btn_tab_map_0.png", "base_btn_tab_map_1.png", Destination::WorldMap, &TabBar::onWorldMapBtnClick},
    {"ImgBtn_All", "base_btn_tab_all_0.png", "base_btn_tab_all_1.png", Destination::Home, &TabBar::onAllSongBtnClick},
    {"ImgBtn_Favorite", "base_btn_tab_favorite_0.png", "base_btn_tab_favorite_1.png", Destination::Favourites,
     &TabBar::onFavoriteBtnClick},
    {"ImgBtn_Tile", "base_btn_tab_tile_0.png", "base_btn_tab_tile_1.png", Destination::TileShop, &TabBar::onBlockSelectBtnClick},
    {"ImgBtn_Challenge", "base_btn_tab_challenge_0.png", "base_btn_tab_challenge_1.png", Destination::Challenge,
     &TabBar::onChallengeSelectBtnClick},
};

} // namespace

TabBar::TabBar(Destination own, LeaveCallback beforeLeave) : m_own(own), m_beforeLeave(std::move(beforeLeave)) {}

// Every button gets a lambda that holds this and calls the row's handler on it. A tab missing from
// the layout is passed over, since the helper returns null and loadImageTexture() ignores null.
void TabBar::bind(engine::Node* root)
{
    UIHelper& ui = UIHelper::getInstance();
    for (const Tab& tab : kTabs) {
        const auto handler = tab.handler;
        engine::ImageView* button = ui.initBtnImageView(
            root, tab.button, [this, handler](engine::Ref* sender) { (this->*handler)(sender); }, UIHelper::DefaultClickSound);
        // On the Home scene, for example, "ImgBtn_All" gets its _1 picture and the other four
        // their _0 ones.
        ui.loadImageTexture(button, tab.to == m_own ? tab.selected : tab.normal, false, engine::TextureResType::Plist);
    }
}

void TabBar::onWorldMapBtnClick(engine::Ref*) { open(Destination::WorldMap); }

void TabBar::onAllSongBtnClick(engine::Ref*) { open(Destination::Home); }

void TabBar::onFavoriteBtnClick(engine::Ref*) { open(Destination::Favourites); }

void TabBar::onBlockSelectBtnClick(engine::Ref*) { open(Destination::TileShop); }

void TabBar::onChallengeSelectBtnClick(engine::Ref*) { open(Destination::Challenge); }

// All five handlers end here. The leave callback has to run before replaceScene(), while the scene
// that owns this bar is still the one showing.
void TabBar::open(Destination to)
{
    // The scene's own tab still clicks, but neither the leave callback nor the navigation runs.
    if (to == m_own) return;
    Navigation& navigation = Navigation::getInstance();
    // A tab whose screen is not built leaves everything as it was (Navigation logs it).
    if (navigation.isBuilt(to) && m_beforeLeave) m_beforeLeave(to);
    NavigationArgs args;
    args.from = m_own;
    navigation.replaceScene(to, args);
}

} // namespace melodrift
