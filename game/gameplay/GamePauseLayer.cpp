// Every caption is a label in the player's language; the mask under the frame takes the touches
// that would otherwise reach the tiles.
#include "game/gameplay/GamePauseLayer.h"

#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/JsonManager.h"
#include "game/ui/UIHelper.h"

#include <string>

namespace melodrift {

using namespace engine;

// Shows the pause layout and passes one choice to the callback set by the owner. initRes loads the
// layout, sizes the mask to the window and wires the buttons, whose handlers all end in choose.
// choose takes the layer off its parent before it calls back, so the callback must be set before a
// button is pressed.
GamePauseLayer* GamePauseLayer::createLayer() { return createAndInit(new GamePauseLayer()); }

void GamePauseLayer::initRes()
{
    UIHelper& ui = UIHelper::getInstance();
    m_root = ui.getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    const Size win = Director::getInstance().getWinSize();
    if (ImageView* mask = ui.initImageView(m_root, "Img_PauseMask", [](Ref*) {})) {
        mask->setPosition(win.width / 2.f, win.height / 2.f);
        mask->setContentSize(win);
    }
    const JsonManager& strings = JsonManager::getInstance();
    if (Text* title = ui.initText(m_root, "Text_Title")) title->setString(strings.getMultyLanString("pause_title"));
    // The outer lambda runs only inside initRes and may capture by reference; the click handler
    // outlives it, so it copies this and the member pointer.
    auto button = [&](const char* name, const char* caption, void (GamePauseLayer::*handler)()) {
        ImageView* view = ui.initBtnImageView(m_root, name, [this, handler](Ref*) { (this->*handler)(); });
        if (Text* label = ui.initText(view, "Text_BtnTitle")) label->setString(strings.getMultyLanString(caption));
    };
    button("ImgBtn_Resume", "pause_resume", &GamePauseLayer::onResumeBtnClick);
    button("ImgBtn_Restart", "pause_restart", &GamePauseLayer::onRestartBtnClick);
    button("ImgBtn_Home", "pause_home", &GamePauseLayer::onHomeBtnClick);
}

void GamePauseLayer::onResumeBtnClick() { choose(Choice::Resume); }
void GamePauseLayer::onRestartBtnClick() { choose(Choice::Restart); }
void GamePauseLayer::onHomeBtnClick() { choose(Choice::Home); }

void GamePauseLayer::choose(Choice choice)
{
    // Without a parent a choice was already made, so a second press does nothing.
    if (!getParent()) return;
    // Removal may drop the last other reference while this method is still running.
    RefPtr<GamePauseLayer> keep(this);
    ChoiceCallback callback = std::move(m_choiceCallback);
    m_choiceCallback = nullptr;
    removeFromParent();
    if (callback) callback(choice);
}

} // namespace melodrift
