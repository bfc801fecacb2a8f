// The shared base layout and tip frame, built once for scenes and once for layers.
#include "game/ui/BaseFrameHost.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/core/AudioManager.h"
#include "game/core/Helpers.h"
#include "game/core/JsonManager.h"
#include "game/sdk/SdkTools.h"
#include "game/ui/UIHelper.h"

namespace melodrift {

using namespace engine;

// Gives scenes and layers one base layout, loaded on first need, and runs the tip frame on top of
// it. Showing a tip loads the layout, raises the dimmer and starts an action on the tip frame; a
// toast's action also closes it, while a dialog waits for its close button. Both ways of closing
// end in onTipClosed, which hides the tip and settles the dimmer. The three start steps here only
// log, and subclasses override them.
template <typename Base> void BaseFrameHost<Base>::initData() { log("Vantor %s::initData", m_logName); }

template <typename Base> void BaseFrameHost<Base>::initRes() { log("Vantor %s::initRes", m_logName); }

template <typename Base> void BaseFrameHost<Base>::screenAdaptation() { log("Vantor %s::screenAdaptation", m_logName); }

// Only forgets the pointers and removes no nodes, so it belongs before addUINode; afterwards, the
// next addUINode would load a second layout.
template <typename Base> void BaseFrameHost<Base>::initBaseData()
{
    m_baseRoot = nullptr;
    m_mask = nullptr;
    m_touchMask = nullptr;
    m_tipFrame = nullptr;
}

template <typename Base> void BaseFrameHost<Base>::addUINode()
{
    if (m_baseRoot) return;
    UIHelper& ui = UIHelper::getInstance();
    m_baseRoot = ui.getUIRootNode(BaseLayoutFile);
    // A failed load leaves m_baseRoot null, so the next call tries again.
    if (!m_baseRoot) return;
    m_baseRoot->setLocalZOrder(BaseRootZOrder);
    this->addChild(m_baseRoot);
    if (!m_mask) m_mask = ui.scale9MaskImg(m_baseRoot, false);
    if (!m_touchMask) m_touchMask = ui.scale9TouchMaskImg(m_baseRoot, false);
    ui.scale9GetCoinFrame(m_baseRoot);
    m_tipFrame = ui.seekNodeByName(m_baseRoot, "Node_Tip");
    // Runs last, so an override finds the masks and the tip frame already looked up.
    onBaseLayoutLoaded(m_baseRoot);
}

template <typename Base> void BaseFrameHost<Base>::showTouchMask()
{
    if (!m_touchMask) return;
    m_touchMask->setVisible(true);
    m_touchMask->setLocalZOrder(TouchMaskZOrder);
}

template <typename Base> void BaseFrameHost<Base>::hideTouchMask()
{
    if (m_touchMask) m_touchMask->setVisible(false);
}

template <typename Base>
void BaseFrameHost<Base>::showTipFrame(TipType type, const std::string& content, const std::string& title, Callback)
{
    addUINode();
    if (!m_tipFrame) return;
    if (m_mask) {
        m_mask->setVisible(true);
        // 104 sits just under the tip frame's 105 and above the coin frame's 101.
        m_mask->setLocalZOrder(MaskUnderTipZOrder);
    }
    AudioManager::getInstance().playAudio("popup_open.mp3", false, -1);
    // A tip still on its way would otherwise close this one half-way.
    m_tipFrame->stopAllActions();
    // Both opening actions grow the frame from nothing, and a stopped action may have left it at
    // any scale.
    m_tipFrame->setScale(0.f);
    m_tipFrame->setVisible(true);
    m_tipFrame->setLocalZOrder(TipFrameZOrder);

    UIHelper& ui = UIHelper::getInstance();
    const int typeValue = static_cast<int>(type);
    // The enum's value is the suffix of its background's name; the other kind may still be visible
    // from an earlier tip.
    for (int kind : {static_cast<int>(TipType::Toast), static_cast<int>(TipType::Dialog)}) {
        Node* node = ui.seekNodeByName(m_tipFrame, "Img_TipBg" + std::to_string(kind));
        if (node && kind != typeValue) node->setVisible(false);
    }
    ImageView* background = ui.initImageView(m_tipFrame, "Img_TipBg" + std::to_string(typeValue));
    if (background) {
        if (Text* label = ui.initText(background, "Text_Title")) label->setString(title);
        if (Text* label = ui.initText(background, "Text_Content")) label->setString(content);
        ui.initBtnImageView(
            background, "ImgBtn_Close", [this, background](Ref* sender) { onCloseTipBtnClick(sender, background); },
            "popup_close.mp3", ClickAction::Scale);
    }

    switch (type) {
    case TipType::Dialog:
        // Stays up for the 0.25 s of the opening, until onTipOpen hides it. A toast opens without
        // it.
        showTouchMask();
        m_tipFrame->runAction(tipOpenAction2());
        break;
    case TipType::Toast: m_tipFrame->runAction(tipAction1(background)); break;
    default: LogErrorMsg("Unknown tip type: " + std::to_string(typeValue)); break;
    }
}

// The whole toast takes 2.05 s: 0.25 to pop in, 1.5 to be read, 0.3 to swell and shrink. The close
// sound starts with the shrinking, at 1.9 s.
template <typename Base> Action* BaseFrameHost<Base>::tipAction1(ImageView* background)
{
    return Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.1f, 1.f), DelayTime::create(1.5f),
                            ScaleTo::create(0.15f, 1.1f),
                            CallFunc::create([] { AudioManager::getInstance().playAudio("popup_close.mp3", false, -1); }),
                            ScaleTo::create(0.15f, 0.f), CallFunc::create([this, background] { onTipClosed(background); }));
}

template <typename Base> Action* BaseFrameHost<Base>::tipOpenAction2()
{
    return Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.1f, 1.f), CallFunc::create([this] { onTipOpen(); }));
}

// Plays no sound itself, unlike the toast's action: the close button is set up with
// popup_close.mp3.
template <typename Base> Action* BaseFrameHost<Base>::tipCloseAction2(ImageView* background)
{
    return Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.1f, 0.f),
                            CallFunc::create([this, background] { onTipClosed(background); }));
}

template <typename Base> void BaseFrameHost<Base>::onCloseTipBtnClick(Ref*, ImageView* background)
{
    if (!m_tipFrame) return;
    // Covers the closing animation; onTipClosed hides it again.
    showTouchMask();
    // A toast closed early must not run its own close later.
    m_tipFrame->stopAllActions();
    m_tipFrame->runAction(tipCloseAction2(background));
}

template <typename Base> void BaseFrameHost<Base>::onTipOpen() { hideTouchMask(); }

// The common end of every close. The dimmer is shared with the coin frame, so it goes away only
// when no coin frame is showing; otherwise it drops to just below that frame, for example to 100
// under a frame at 101.
template <typename Base> void BaseFrameHost<Base>::onTipClosed(ImageView* background)
{
    if (background) background->setVisible(false);
    if (m_tipFrame) m_tipFrame->setVisible(false);
    hideTouchMask();
    if (!m_mask) return;
    Node* coinFrame = getCoinFrame();
    if (coinFrame && coinFrame->isVisible()) {
        m_mask->setVisible(true);
        m_mask->setLocalZOrder(coinFrame->getLocalZOrder() - 1);
    } else {
        m_mask->setVisible(false);
    }
}

template <typename Base> void BaseFrameHost<Base>::showRewardAdOrTip(Callback viewed)
{
    SdkTools& sdk = SdkTools::getInstance();
    if (!sdk.isRewardAdLoaded()) {
        showTipFrame(TipType::Toast, JsonManager::getInstance().getMultyLanString("tip_text1"), "", nullptr);
        return;
    }
    // The video can outlast this host, so the callback holds a weak reference and checks it before
    // calling viewed.
    WeakRef<BaseFrameHost> self(this);
    sdk.showRewardAd(
        [self, onViewed = std::move(viewed)] {
            if (self.get() && onViewed) onViewed();
        },
        nullptr);
}

// The member bodies live in this source file, so each base needs its instantiation here; a host on
// another base would fail to link.
template class BaseFrameHost<Scene>;
template class BaseFrameHost<Layer>;

} // namespace melodrift
