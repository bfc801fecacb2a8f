// The rate pop-up's three steps. Closing by animation resets the launch's play count, so the
// request waits for two more finished songs.
#include "game/localisation/RateLayer.h"

#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/JsonManager.h"
#include "game/sdk/PlatformFunc.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/UIHelper.h"

#include <string>

namespace melodrift {

using namespace engine;

namespace {

// Leads the player through a rating pop-up whose steps are sibling nodes, one shown at a time by
// showStep. Star taps set m_starNum, and the shared confirm handler reads m_step and m_starNum to
// choose the way: one to four stars lead on to steps 2 and 3, while five stars open the store and
// remove the layer at once. The close button and the last step go through closePopup, whose
// animation ends in onClosePopupWindowDone, where the play count is zeroed. m_closing marks that
// this has begun.
constexpr int StepCount = 3;

} // namespace

RateLayer* RateLayer::createLayer() { return createAndInit(new RateLayer()); }

void RateLayer::initRes()
{
    UIHelper& ui = UIHelper::getInstance();
    m_root = ui.getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    const Size win = Director::getInstance().getWinSize();
    // Takes every touch that misses the pop-up.
    if (ImageView* mask = ui.initImageView(m_root, "Img_RateMask", [](Ref*) {})) {
        mask->setPosition(win.width / 2.f, win.height / 2.f);
        mask->setContentSize(win);
    }
    m_frame = ui.seekNodeByName(m_root, "Node_Frame");
    ui.initBtnImageView(
        m_root, "ImgBtn_Close", [this](Ref* sender) { onCloseBtnClick(sender); }, "popup_close.mp3");
    for (int step = 1; step <= StepCount; ++step) {
        // The steps each have a button named "ImgBtn_Confirm", so it is looked up inside its own
        // step. All share one handler, which tells them apart by m_step.
        Node* node = ui.seekNodeByName(m_root, "Node_" + std::to_string(step));
        ui.initBtnImageView(node, "ImgBtn_Confirm", [this](Ref* sender) { onConfirmBtnClick(sender); });
    }
    for (int i = 1; i <= StarCount; ++i)
        ui.initImageView(m_root, "Img_Star" + std::to_string(i), [this, i](Ref*) { onStarImgClick(i); });
    for (int i = 1; i <= ChoiceCount; ++i)
        ui.initImageView(m_root, "Img_Choice" + std::to_string(i), [this, i](Ref*) { onChoiceImgClick(i); });
    // Hides the other steps and fills the first one's texts, whatever the layout shows by default.
    showStep(1);
}

void RateLayer::onEnterTransitionDidFinish()
{
    BaseLayer::onEnterTransitionDidFinish();
    AudioManager::getInstance().playAudio("popup_open.mp3", false, -1);
    if (!m_frame) return;
    // Shrunk before the action starts, so the frame is not seen at full size first.
    m_frame->setScale(0.f);
    m_frame->runAction(ShowPopupWindow(1.f, nullptr));
}

void RateLayer::showStep(int step)
{
    // Recorded before the nodes are looked up, since the confirm handler goes by m_step and not by
    // what is visible.
    m_step = step;
    UIHelper& ui = UIHelper::getInstance();
    const JsonManager& strings = JsonManager::getInstance();
    const bool english = LocalDataManager::getInstance().getCurUserData().LanguageId == 0;
    for (int i = 1; i <= StepCount; ++i)
        if (Node* node = ui.seekNodeByName(m_root, "Node_" + std::to_string(i))) node->setVisible(i == step);
    Node* node = ui.seekNodeByName(m_root, "Node_" + std::to_string(step));
    if (!node) return;
    if (Node* en = ui.seekNodeByName(node, "Node_EN")) en->setVisible(english);
    // The confirm button's caption: the English picture, or the label in the player's language.
    if (Node* button = ui.seekNodeByName(node, "ImgBtn_Confirm")) {
        Node* picture = ui.seekNodeByName(button, "Img_BtnCaption");
        Text* caption = dynamic_cast<Text*>(ui.seekNodeByName(button, "Text_BtnCaption"));
        // Swapped only if both are there; otherwise hiding one could leave the button with no
        // caption.
        if (picture && caption) {
            picture->setVisible(english);
            caption->setVisible(!english);
            if (!english && ui.initText(button, "Text_BtnCaption"))
                caption->setString(strings.getMultyLanString(step == 1 ? "rate_btn_rate" : "rate_btn_submit"));
        }
    }
    Node* other = ui.seekNodeByName(node, "Node_Other");
    if (other) other->setVisible(!english);
    // With language id 0 the texts below are not needed, as their node has just been hidden.
    if (english || !other) return;
    // Looks only under this step's "Node_Other", because names such as "Text_Title" are used by
    // more than one step.
    auto set = [&](const std::string& name, const char* key) {
        if (Text* label = ui.initText(other, name)) label->setString(strings.getMultyLanString(key));
    };
    set("Text_Title", "rate_title");
    if (step == 1) set("Text_Content", "rate_content");
    // Row 3 puts "rate_text3" into "Text_Content3". The temporary string behind c_str() lives
    // until the call has returned.
    if (step == 2)
        for (int i = 1; i <= ChoiceCount; ++i) set("Text_Content" + std::to_string(i), ("rate_text" + std::to_string(i)).c_str());
    if (step == 3) {
        set("Text_Content", "rate_content3");
        set("Text_BtnTitle", "rate_close");
    }
}

void RateLayer::onStarImgClick(int star)
{
    UIHelper& ui = UIHelper::getInstance();
    // Every star is set again, so a lower second choice also turns stars off: a tap on 3 lights 1
    // to 3 and dims 4 and 5.
    for (int i = 1; i <= StarCount; ++i) {
        auto* image = dynamic_cast<ImageView*>(ui.seekNodeByName(m_root, "Img_Star" + std::to_string(i)));
        if (image) image->loadTexture(i <= star ? "rate_img_star.png" : "rate_img_star_bg.png", TextureResType::Plist);
    }
    m_starNum = star;
    // Changes the first step's button once a rating is chosen. It needs no way back, since
    // m_starNum does not return to 0.
    if (auto* confirm = dynamic_cast<ImageView*>(ui.seekNodeByName(ui.seekNodeByName(m_root, "Node_1"), "ImgBtn_Confirm")))
        confirm->loadTexture("rate_btn_confirm.png", TextureResType::Plist);
}

void RateLayer::onChoiceImgClick(int choice)
{
    UIHelper& ui = UIHelper::getInstance();
    Node* row = ui.seekNodeByName(m_root, "Img_Choice" + std::to_string(choice));
    // The mark's visibility is itself the state of the choice: a second tap clears it, and several
    // rows can be marked at once.
    if (Node* mark = ui.seekNodeByName(row, "Img_Select")) mark->setVisible(!mark->isVisible());
}

void RateLayer::onConfirmBtnClick(Ref*)
{
    // The buttons can still be tapped while the frame animates away; such taps are dropped.
    if (m_closing) return;
    LocalDataManager& store = LocalDataManager::getInstance();
    switch (m_step) {
    case 1:
        // Zero means no star has been tapped yet, so a toast asks for one and the step stays.
        if (m_starNum == 0) {
            showTipFrame(TipType::Toast, JsonManager::getInstance().getMultyLanString("tip_text4"), "", nullptr);
        } else if (m_starNum < StarCount) {
            showStep(2);
        } else {
            // This way skips closePopup, so there is no closing animation and the play count is
            // not reset here. The removal comes last because it may free the layer.
            PlatformFunc::rateGame();
            store.setUserBoolValue("rate_flag", true);
            removeFromParent();
        }
        return;
    case 2: showStep(3); return;
    default:
        // Saved when the thanks step is confirmed. Leaving by the close button at any step does
        // not set the flag.
        store.setUserBoolValue("rate_flag", true);
        closePopup();
        return;
    }
}

void RateLayer::onCloseBtnClick(Ref*)
{
    if (!m_closing) closePopup();
}

void RateLayer::closePopup()
{
    // Never set back, as the layer is removed at the end of the closing.
    m_closing = true;
    // No frame means no animation to wait for, so the last step is called directly.
    if (!m_frame) {
        onClosePopupWindowDone();
        return;
    }
    m_frame->runAction(ClosePopupWindow(1.f, [this] { onClosePopupWindowDone(); }));
}

void RateLayer::onClosePopupWindowDone()
{
    LocalDataManager& store = LocalDataManager::getInstance();
    // The whole record is read, one field changed and the record written back, which leaves its
    // other fields as they were.
    UserData user = store.getCurUserData();
    user.PlayCount = 0;
    store.updateUserData(user);
    removeFromParent();
}

} // namespace melodrift
