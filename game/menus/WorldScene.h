// The world map: the four countries with how much of each is unlocked, the way back to the menu
// scene it was opened from, and the settings button.
#pragma once

#include "game/core/Navigation.h"
#include "game/ui/BaseScene.h"

namespace melodrift {

class WorldScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "WorldScene.csb";
    static constexpr int CountryCount = 4;
    static constexpr int SongsPerCountry = 30;

    // from names the scene the return button goes back to: 1 main list, 2 favourites, 3 tile
    // shop, 4 challenge calendar; any other value leaves the button without effect.
    static WorldScene* createScene(int from);
    // The from number of a menu destination; 0 for one the map does not return to.
    static int fromNumber(Destination destination);

    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onLanguageChanged() override;

    void initProgress();
    void showPercent();
    void onReturnBtnClick(engine::Ref* sender);
    void onSetBtnClick(engine::Ref* sender);

    int getFrom() const { return m_from; }
    engine::Node* getRoot() const { return m_root; }

private:
    explicit WorldScene(int from) : m_from(from) {}
    void showTexts();

    int m_from;
    engine::Node* m_root = nullptr;
};

} // namespace melodrift
