// Every full-screen scene of the game: the three-step start once it is on screen, the shared
// tip frame, and the get-coin frame that turns a rewarded video into coins for the screen's
// counter.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseFrameHost.h"

namespace melodrift {

class BaseScene : public BaseFrameHost<engine::Scene> {
public:
    static constexpr int FreeCoinAmount = 30;
    static constexpr int AdCoinAmount = 35;

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // Under a pushed scene (settings, practice, key binding) the screen stays as it was built:
    // back on top it only takes up what may have changed up there (language, comfort
    // switches, the banner), never its setup again.
    void onCovered() override;
    void onUncovered() override;

    // Also forgets the get-coin frame's state.
    void initBaseData();
    // The free-coin frame, opened from a top bar's coin counter.
    void showGetCoinFrame(engine::Text* coinLabel, engine::Node* coinTarget);
    // The top bar's video button: the video starts at once, without the frame.
    void showGetCoinRewardAd(engine::Text* coinLabel, engine::Node* coinTarget, Callback callback);
    void hideGetCoinFrame();
    void onGetCoinShown();
    void onCloseFrameBtnClick(engine::Ref* sender);
    void onClaimBtnClick(engine::Ref* sender);
    void onRewardAdViewed();
    void onRewardAdCanceled();
    void onGetCoinActionDone();

    engine::Node* getGetCoinFrame() const { return m_getCoinFrame; }
    // The back key (Escape on the desktop) presses the open pop-up's close (or OK) button, else
    // the screen's return button, as a tap would: the button switch and blockers still apply.
    void pressBackButton();
    int getCoinAmount() const { return m_coinAmount; }

    // A comfort switch changed (or the scene came back on stage): what is shown follows it at
    // once. By default star twinkles and particles follow the motion setting; labels redraw
    // their rims by themselves.
    virtual void onAccessibilityChanged();
    // The language changed while a pushed scene was over this one: its texts follow. By
    // default only the pictures-or-labels choice of "Node_EN" / "Node_Other" does.
    virtual void onLanguageChanged();

protected:
    BaseScene() : BaseFrameHost("BaseScene") {}
    void onBaseLayoutLoaded(engine::Node* root) override;
    engine::Node* getCoinFrame() const override { return m_getCoinFrame; }

private:
    // A toast when saving starts failing or works again, and on arrival while saves still wait.
    void tellWhetherSaved();
    void listenForSaves();

    engine::Node* m_getCoinFrame = nullptr;
    engine::Text* m_coinLabel = nullptr;
    engine::Node* m_coinTarget = nullptr;
    int m_coinAmount = 0;
    Callback m_afterReward;
    bool m_listensForBack = false;
    // What the screen was last drawn for, and whether it showed the banner when covered.
    int m_shownLanguageId = 0;
    bool m_bannerShown = false;
};

} // namespace melodrift
