// What full-screen scenes and pop-up layers share: the three-step start of their subclasses and
// the lazily loaded base layout with its dimmer, touch mask and tip frame.
#pragma once

#include "engine/actions/Action.h"
#include "engine/ui/ImageView.h"
#include "game/ui/TipType.h"

#include <functional>
#include <string>

namespace melodrift {

// Base is the engine class the host derives from (a scene or a layer).
template <typename Base> class BaseFrameHost : public Base {
public:
    using Callback = std::function<void()>;

    static constexpr const char* BaseLayoutFile = "BaseScene.csb";
    static constexpr int BaseRootZOrder = 103;
    static constexpr int MaskZOrder = 100;
    static constexpr int MaskUnderTipZOrder = 104;
    static constexpr int GetCoinFrameZOrder = 101;
    static constexpr int TouchMaskZOrder = 102;
    static constexpr int TipFrameZOrder = 105;

    // Subclasses read their state, load their layout and wire it, then place what the generic
    // adaptation does not.
    virtual void initData();
    virtual void initRes();
    virtual void screenAdaptation();

    void initBaseData();
    // Loads the base layout once; later calls do nothing.
    void addUINode();

    // The callback is accepted for the callers' sake and never called; the tip calls nothing.
    void showTipFrame(TipType type, const std::string& content, const std::string& title, Callback callback);
    // Plays a loaded rewarded video, else says none is ready; viewed runs only while this host
    // still exists when the video ends.
    void showRewardAdOrTip(Callback viewed);
    engine::Action* tipAction1(engine::ImageView* background);
    engine::Action* tipOpenAction2();
    engine::Action* tipCloseAction2(engine::ImageView* background);
    void onCloseTipBtnClick(engine::Ref* sender, engine::ImageView* background);
    void onTipOpen();
    void onTipClosed(engine::ImageView* background);

    engine::Node* getBaseRoot() const { return m_baseRoot; }
    engine::ImageView* getMask() const { return m_mask; }
    engine::ImageView* getTouchMask() const { return m_touchMask; }
    engine::Node* getTipFrame() const { return m_tipFrame; }

protected:
    explicit BaseFrameHost(const char* logName) : m_logName(logName) {}
    // Called once the base layout has been added, for what only one kind of host uses.
    virtual void onBaseLayoutLoaded(engine::Node* root) { (void)root; }
    // A layer has none; a scene keeps its own.
    virtual engine::Node* getCoinFrame() const { return nullptr; }
    void showTouchMask();
    void hideTouchMask();

    engine::Node* m_baseRoot = nullptr;
    engine::ImageView* m_mask = nullptr;
    engine::ImageView* m_touchMask = nullptr;
    engine::Node* m_tipFrame = nullptr;

private:
    const char* m_logName;
};

} // namespace melodrift
