// Each entry "Img_Language%d" is a row picture with the language's name on its child "Img_Name"
// (the name is drawn in its own script, so it reads the same in every language) and the round
// mark "Img_Check".
#include "game/localisation/LanguageLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/JsonManager.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/UIHelper.h"

#include <string>

namespace melodrift {

using namespace engine;

namespace {

// Runs the language picker as a layer over another screen. The frame and title are built in
// initRes, while the rows are wired and drawn once the enter transition is over. LanguageIds ties
// a row's index to a language id, and m_selected remembers the ticked row so that the next choice
// can untick it. A tap moves the tick, switches the language through JsonManager and redraws the
// title; closing tells the owner first and then removes the layer.
UIHelper& ui() { return UIHelper::getInstance(); }

// Asked from the store on each call, so the picker holds no copy that could go stale after a
// switch.
int currentLanguage() { return LocalDataManager::getInstance().getCurUserData().LanguageId; }

} // namespace

LanguageLayer* LanguageLayer::createLayer() { return createAndInit(new LanguageLayer()); }

void LanguageLayer::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    // The dimmer takes every touch that misses the picker.
    if (ImageView* mask = ui().initImageView(m_root, "Img_Mask", [](Ref*) {})) {
        const Size win = Director::getInstance().getWinSize();
        mask->setPosition(win.width / 2.f, win.height / 2.f);
        mask->setContentSize(win);
    }
    ui().initBtnImageView(
        m_root, "ImgBtn_Close", [this](Ref* sender) { onCloseBtnClick(sender); }, UIHelper::DefaultClickSound);
    showTitle();
}

void LanguageLayer::onEnterTransitionDidFinish()
{
    BaseLayer::onEnterTransitionDidFinish();
    if (!m_root) return;
    // Stays -1 if no row has the current language, and then no row is ticked.
    m_selected = -1;
    const int current = currentLanguage();
    for (int index = 0; index < static_cast<int>(LanguageIds.size()); ++index) {
        // Row names count from 1 and the id comes from the table: index 2 is "Img_Language3" with
        // id 6 and the picture "lan_img_lan_6.png".
        const std::string name = "Img_Language" + std::to_string(index + 1);
        ImageView* entry = ui().initBtnImageView(
            m_root, name, [this, index](Ref*) { onBgImgClick(index); }, UIHelper::DefaultClickSound);
        if (!entry) continue;
        auto* label = dynamic_cast<ImageView*>(ui().seekNodeByName(entry, "Img_Name"));
        ui().loadImageTexture(label, "lan_img_lan_" + std::to_string(LanguageIds[index]) + ".png", false, TextureResType::Plist);
        const bool selected = LanguageIds[index] == current;
        if (selected) m_selected = index;
        showEntry(index, selected);
    }
}

void LanguageLayer::showEntry(int index, bool selected)
{
    // onBgImgClick passes m_selected here, which is -1 when nothing was ticked before.
    if (index < 0) return;
    auto* entry = dynamic_cast<ImageView*>(ui().seekNodeByName(m_root, "Img_Language" + std::to_string(index + 1)));
    if (!entry) return;
    ui().loadImageTexture(entry, selected ? "lan_img_cell_select.png" : "lan_img_cell_normal.png", false, TextureResType::Plist);
    auto* check = dynamic_cast<ImageView*>(ui().seekNodeByName(entry, "Img_Check"));
    // The round mark stays in place on an unticked row; only its picture changes.
    ui().loadImageTexture(check, selected ? "lan_img_select.png" : "lan_img_check.png", false, TextureResType::Plist);
}

void LanguageLayer::showTitle()
{
    // Language id 0 has its title drawn as a picture and the others use the label. Both are set
    // each time, because the title is drawn again after a switch in either direction.
    const bool english = currentLanguage() == 0;
    if (Node* picture = ui().seekNodeByName(m_root, "Img_Title")) picture->setVisible(english);
    Text* label = ui().initText(m_root, "Text_Title");
    if (!label) return;
    label->setVisible(!english);
    if (!english) label->setString(JsonManager::getInstance().getMultyLanString("set_title5"));
}

void LanguageLayer::onBgImgClick(int index)
{
    if (index < 0 || index >= static_cast<int>(LanguageIds.size())) return;
    const int id = LanguageIds[static_cast<size_t>(index)];
    // A tap on the language in use ends here, without a reload.
    if (id == currentLanguage()) return;
    engine::log("Vantor click idx: %d", index);
    // The old row must be unticked before m_selected is overwritten, or two rows would stay
    // ticked.
    showEntry(m_selected, false);
    showEntry(index, true);
    m_selected = index;
    JsonManager::getInstance().changeLanguage(id);
    // Comes after changeLanguage because it reads the current language and its strings.
    showTitle();
}

void LanguageLayer::onCloseBtnClick(Ref*)
{
    // Set before the callback runs, so a second tap on the close button cannot run the callback
    // twice.
    if (m_closed) return;
    m_closed = true;
    // The callback may rebuild the screen under the picker; the picker goes either way.
    RefPtr<LanguageLayer> keep(this);
    // The local reference keeps this object alive until the function returns, even if the callback
    // or the removal gives up the parent's hold on it.
    if (m_closeCallback) m_closeCallback();
    removeFromParent();
}

} // namespace melodrift
