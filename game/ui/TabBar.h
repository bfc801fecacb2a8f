// The five tabs at the bottom of every menu scene (world map, all songs, favourites, tile shop,
// daily challenge): each opens its screen through Navigation; the tab of the screen itself is
// drawn selected and does nothing.
#pragma once

#include "game/core/Navigation.h"

#include <functional>

namespace engine {
class Node;
class Ref;
} // namespace engine

namespace melodrift {

class TabBar {
public:
    // Runs before a tab replaces the scene, with where it goes.
    using LeaveCallback = std::function<void(Destination to)>;

    // own is the destination of the scene the bar is on (Home, Favourites, TileShop or
    // Challenge); the world map's return button leads back to it.
    TabBar(Destination own, LeaveCallback beforeLeave = nullptr);

    // Makes "ImgBtn_Map", "ImgBtn_All", "ImgBtn_Favorite", "ImgBtn_Tile" and "ImgBtn_Challenge"
    // under root the scene's tabs. The bar must outlive the layout's buttons (a scene member).
    void bind(engine::Node* root);

    void onWorldMapBtnClick(engine::Ref* sender);
    void onAllSongBtnClick(engine::Ref* sender);
    void onFavoriteBtnClick(engine::Ref* sender);
    void onBlockSelectBtnClick(engine::Ref* sender);
    void onChallengeSelectBtnClick(engine::Ref* sender);

    Destination getOwn() const { return m_own; }

private:
    void open(Destination to);

    Destination m_own;
    LeaveCallback m_beforeLeave;
};

} // namespace melodrift
