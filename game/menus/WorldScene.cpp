// Each country's unlocked share is drawn as a ring in two halves: the first picture fills up to
// half the songs, the second from there on; a country with every song unlocked shows its badge.
// The settings screen is pushed on top of the map, which waits under it as it was and comes back
// in the language chosen meanwhile.
#include "game/menus/WorldScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/Helpers.h"
#include "game/core/JsonManager.h"
#include "game/sdk/SdkTools.h"
#include "game/ui/UIHelper.h"

#include <string>

namespace melodrift {

using engine::Ref;

namespace {

UIHelper& ui() { return UIHelper::getInstance(); }

std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

// A picture of the ring at the place of the country's ring track.
template <typename T> T* placeAtTrack(T* node, engine::Node* track)
{
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(track->getPosition());
    node->setScale(engine::Director::getInstance().getContentScaleFactor());
    track->getParent()->addChild(node);
    return node;
}

void addRing(engine::Node* track, const char* picture, float percent, const char* name)
{
    engine::ProgressTimer* ring = engine::ProgressTimer::create(ui().createSpriteByFrameName(picture));
    if (!ring) return;
    ring->setType(engine::ProgressTimer::Type::Radial);
    ring->setReverseDirection(false);
    ring->setPercentage(percent);
    ring->setName(name);
    placeAtTrack(ring, track);
}

} // namespace

WorldScene* WorldScene::createScene(int from) { return createAndInit(new WorldScene(from)); }

int WorldScene::fromNumber(Destination destination)
{
    switch (destination) {
    case Destination::Home: return 1;
    case Destination::Favourites: return 2;
    case Destination::TileShop: return 3;
    case Destination::Challenge: return 4;
    default: return 0;
    }
}

void WorldScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    ui().initBtnImageView(
        m_root, "ImgBtn_Return", [this](Ref* sender) { onReturnBtnClick(sender); }, UIHelper::DefaultClickSound);
    ui().initBtnImageView(
        m_root, "ImgBtn_Set", [this](Ref* sender) { onSetBtnClick(sender); }, UIHelper::DefaultClickSound);
    showTexts();
}

void WorldScene::screenAdaptation()
{
    // The countries hang from the map picture, which grows to cover a taller window: they stay on
    // their islands but keep their size, so their names stay inside the window.
    engine::Node* map = ui().seekNodeByName(m_root, "Img_Bg");
    if (!map || map->getScaleX() <= 0.f) return;
    for (int i = 1; i <= CountryCount; ++i)
        if (engine::Node* country = ui().seekNodeByName(map, numbered("Img_Country", i)))
            country->setScale(1.f / map->getScaleX());
}

void WorldScene::showTexts()
{
    if (ui().showLanguageNodes(m_root)) return;
    const JsonManager& strings = JsonManager::getInstance();
    auto set = [&](const std::string& label, const std::string& key) {
        if (engine::Text* text = ui().initText(m_root, label)) text->setString(strings.getMultyLanString(key));
    };
    set("Text_Title", "map_title");
    for (int i = 1; i <= CountryCount; ++i) {
        set(numbered("Text_Country", i), numbered("map_country", i));
        set(numbered("Text_City", i), numbered("map_city", i));
    }
}

void WorldScene::onLanguageChanged() { showTexts(); }

void WorldScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    SdkTools::getInstance().logFBNullParamEvent("show_Map");
    initProgress();
    showPercent();
    SdkTools::getInstance().setBannerAdVisible(true, nullptr);
}

void WorldScene::onExitTransitionDidStart()
{
    if (m_root) m_root->removeFromParent();
    m_root = nullptr;
    BaseScene::onExitTransitionDidStart();
}

void WorldScene::initProgress()
{
    if (!m_root) return;
    const SongDataManager& songs = SongDataManager::getInstance();
    for (int i = 1; i <= CountryCount; ++i) {
        engine::Node* country = ui().seekNodeByName(m_root, numbered("Img_Country", i));
        engine::Node* track = ui().seekNodeByName(country, "Img_ProgressBg");
        if (!track) continue;
        // The share in whole percent, truncated; exact in integers where floats can land just below.
        const int n = songs.getCountryUnlockSongNum(i) * 100 / SongsPerCountry;
        if (n >= 100) {
            if (engine::Node* clear = ui().seekNodeByName(country, "Img_Clear")) clear->setVisible(true);
            track->setVisible(false);
        } else if (n > 50) {
            if (engine::Sprite* firstHalf = ui().createSpriteByFrameName("map_img_progress1.png")) {
                firstHalf->setName("Sprite_Progress1");
                placeAtTrack(firstHalf, track);
            }
            addRing(track, "map_img_progress2.png", 2.f * static_cast<float>(n - 50), "Timer_Progress2");
        } else {
            addRing(track, "map_img_progress1.png", 2.f * static_cast<float>(n), "Timer_Progress1");
        }
    }
}

void WorldScene::showPercent()
{
    if (!m_root) return;
    const SongDataManager& songs = SongDataManager::getInstance();
    for (int i = 1; i <= CountryCount; ++i) {
        const int unlocked = songs.getCountryUnlockSongNum(i);
        if (unlocked >= SongsPerCountry) continue;
        if (engine::Text* percent = ui().initText(m_root, numbered("Text_Percent", i)))
            percent->setString(Int2String(unlocked) + "/" + Int2String(SongsPerCountry));
    }
}

void WorldScene::onReturnBtnClick(Ref*)
{
    static constexpr Destination kBack[] = {Destination::Home, Destination::Favourites, Destination::TileShop,
                                            Destination::Challenge};
    if (m_from < 1 || m_from > 4) return;
    Navigation::getInstance().replaceScene(kBack[m_from - 1]);
}

void WorldScene::onSetBtnClick(Ref*) { Navigation::getInstance().pushScene(Destination::Settings); }

} // namespace melodrift
