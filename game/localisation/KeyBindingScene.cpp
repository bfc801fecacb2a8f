// Labels in every language: the screen has no captions drawn as pictures. A refused key is said
// on the tip line above the caps and leaves the column waiting, so the player tries another at
// once; a pop-up tip would lie over the caps.
#include "game/localisation/KeyBindingScene.h"

#include "engine/input/ColumnKeys.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyNames.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/JsonManager.h"
#include "game/core/KeyBindings.h"
#include "game/core/Navigation.h"
#include "game/ui/PadPictures.h"
#include "game/ui/UIHelper.h"

#include <cctype>
#include <string>

namespace melodrift {

using engine::ColumnKeys;
using engine::KeyCode;
using engine::Ref;

namespace {

// Rebinds the key of each play column. A tap on a cap puts its column in m_waiting, and the next
// named key goes through onKey, which either refuses it and leaves the column waiting or saves the
// whole key set and ends the wait. The caps are drawn from what ColumnKeys holds, not from a copy
// kept in the scene, so they are redrawn after a save. m_waiting is the one piece of state the
// tap, the key handler, the focus rule and the drawing share.
constexpr const char* kCapPicture = "keys_img_cap.png";
constexpr const char* kWaitingCapPicture = "keys_img_cap_wait.png";

UIHelper& ui() { return UIHelper::getInstance(); }
std::string text(const char* key) { return JsonManager::getInstance().getMultyLanString(key); }

// A key as its cap shows it: "D", "SPACE", "LEFT".
std::string capName(KeyCode code)
{
    std::string name = engine::keyName(code);
    // The step through unsigned char is needed because std::toupper is undefined for negative
    // values, which a plain char may hold.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Fills a string file's "%s" with a key and "%d" with a column's number (from 1).
std::string fill(std::string pattern, const std::string& key, int column)
{
    // Just the first "%s" and the first "%d" are replaced, and a pattern without one passes
    // through as it is. Column 2 is written as "3".
    if (const auto at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, key);
    if (const auto at = pattern.find("%d"); at != std::string::npos) pattern.replace(at, 2, std::to_string(column + 1));
    return pattern;
}

// Layout names count from 1 and columns from 0, so column 0 is "ImgBtn_Column1".
std::string columnButton(int column) { return "ImgBtn_Column" + std::to_string(column + 1); }

} // namespace

KeyBindingScene* KeyBindingScene::createScene() { return createAndInit(new KeyBindingScene()); }

void KeyBindingScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    // Without a layout nothing below is set up: no focus rule, no buttons and no key listener.
    if (!m_root) return;
    addChild(m_root);
    // An arrow or Enter pressed to be bound is not also a step of the menu focus.
    engine::FocusNavigator::getInstance().setKeysAside(this, [this] { return m_waiting >= 0; });
    const std::string click = UIHelper::DefaultClickSound;
    ui().initBtnImageView(
        m_root, "ImgBtn_Return", [this](Ref* sender) { onReturnBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_Reset", [this](Ref* sender) { onResetBtnClick(sender); }, click);
    // The column is captured by value, as the loop variable is gone by the time a cap is tapped.
    for (int column = 0; column < ColumnKeys::kColumns; ++column)
        ui().initBtnImageView(
            m_root, columnButton(column), [this, column](Ref*) { onColumnBtnClick(column); }, click);
    if (engine::Text* title = ui().initText(m_root, "Text_Title")) title->setString(text("key_title"));
    if (engine::Text* reset = ui().initText(m_root, "Text_Reset")) reset->setString(text("key_reset"));
    if (engine::Text* pad = ui().initText(m_root, "Text_Pad")) pad->setString(text("key_pad"));
    showTip(text("key_tip"));
    showKeys();
    showPadButtons();

    // The handler passes on the presses it gets whether or not a column waits; onKey does the
    // sorting out.
    m_keys = engine::EventListenerKeyboard::create();
    m_keys->onKeyPressed = [this](KeyCode code) { onKey(code); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_keys.get(), this);
}

void KeyBindingScene::showKeys()
{
    const ColumnKeys::Keys& keys = ColumnKeys::getInstance().getKeys();
    for (int column = 0; column < ColumnKeys::kColumns; ++column) {
        auto* cap = dynamic_cast<engine::ImageView*>(ui().seekNodeByName(m_root, columnButton(column)));
        if (!cap) continue;
        // The picture is set on each cap, not just the changed one, so one pass lights the tapped
        // cap and puts back the cap that waited before. At -1 no column matches and all are drawn
        // plain.
        ui().loadImageTexture(cap, column == m_waiting ? kWaitingCapPicture : kCapPicture, false, engine::TextureResType::Plist);
        // The label is looked up inside its own cap because the caps share the child name
        // "Text_Key".
        if (engine::Text* label = ui().initText(cap, "Text_Key")) label->setString(capName(keys[static_cast<size_t>(column)]));
    }
}

void KeyBindingScene::showPadButtons()
{
    for (int column = 0; column < ColumnKeys::kColumns; ++column) {
        engine::Node* cap = ui().seekNodeByName(m_root, columnButton(column));
        engine::Sprite* pad = engine::Sprite::createWithSpriteFrameName(padColumnPicture(column));
        if (!cap || !pad) continue;
        pad->setName("Img_PadColumn" + std::to_string(column + 1));
        pad->setScale(PadPictureScale);
        // In the cap's own space y = 0 is its lower edge, so half the scaled height below it puts
        // the top of a centred picture right at that edge. A picture 50 high is drawn 40 high at
        // scale 0.8 and sits at y = -20.
        pad->setPosition(cap->getContentSize().width * 0.5f, -pad->getContentSize().height * PadPictureScale * 0.5f);
        cap->addChild(pad);
    }
}

void KeyBindingScene::showTip(const std::string& tip)
{
    if (engine::Text* label = ui().initText(m_root, "Text_Tip")) label->setString(tip);
}

void KeyBindingScene::onReturnBtnClick(Ref*) { Navigation::getInstance().popScene(); }

void KeyBindingScene::onColumnBtnClick(int column)
{
    // Set before showKeys, which reads it. Tapping another cap while one waits simply moves the
    // wait there.
    m_waiting = column;
    showTip(fill(text("key_wait"), "", column));
    showKeys();
}

void KeyBindingScene::onResetBtnClick(Ref*)
{
    // Ends a wait in progress, or showKeys would still draw that cap as waiting and the next key
    // would be bound.
    m_waiting = -1;
    // Keys are listed from the left column: D for column 0, K for column 3.
    KeyBindings::save({KeyCode::D, KeyCode::F, KeyCode::J, KeyCode::K});
    showTip(text("key_tip"));
    showKeys();
    showPadButtons();
}

// Each refusal returns before m_waiting changes, which is what keeps the column waiting. Only a
// successful save ends the wait.
void KeyBindingScene::onKey(KeyCode code)
{
    // Only the keyboard's keys have names; Escape and Back leave the screen as anywhere.
    if (m_waiting < 0 || engine::keyName(code).empty()) return;
    const std::string name = capName(code);
    // Of the reserved keys only Space gets a tip; the others are dropped without a word.
    if (KeyBindings::isReserved(code)) {
        if (code == KeyCode::Space) showTip(fill(text("key_reserved"), name, m_waiting));
        return;
    }
    // A copy of the full set, because save takes all columns together and the live set must stay
    // as it is until then.
    ColumnKeys::Keys keys = ColumnKeys::getInstance().getKeys();
    // A key the waiting column already has is let through, so pressing it again just ends the
    // wait. With D, F, J, K bound and column 0 waiting, J belongs to column 2 and the tip gets the
    // number 3.
    if (const auto owner = ColumnKeys::getInstance().columnForKey(code); owner && *owner != m_waiting) {
        showTip(fill(text("key_taken"), name, *owner));
        return;
    }
    keys[static_cast<size_t>(m_waiting)] = code;
    // Kept for the tip, since m_waiting is cleared before the tip is filled.
    const int column = m_waiting;
    // When the save does not succeed the column goes on waiting and the caps keep their old keys.
    if (!KeyBindings::save(keys)) return;
    m_waiting = -1;
    showTip(fill(text("key_set"), name, column));
    showKeys();
}

} // namespace melodrift
