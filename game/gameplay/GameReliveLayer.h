// The offer to go on after a missed row: a five-second countdown with a pay button (a rewarded
// video or coins), then a confirm stage with the same button; it tells the scene relive or finish.
#pragma once

#include "game/ui/BaseLayer.h"

#include <functional>

namespace engine {
class ProgressTimer;
} // namespace engine

namespace melodrift {

enum ReliveType : int { ReliveTypeVideo = 1, ReliveTypeCoin = 2 };

class GameReliveLayer : public BaseLayer {
public:
    using CloseCallback = std::function<void(bool finish)>;

    static GameReliveLayer* createLayer(ReliveType type, int percent);
    void setLayerCloseCallback(CloseCallback callback) { m_closeCallback = std::move(callback); }

    void onEnterTransitionDidFinish() override;

    void onCoinBtnClick();
    void onVideoBtnClick();
    void onCancelBtnClick();
    void onRewardAdViewCallback();
    void onRewardAdCancelCallback();
    void onTipCloseBtnClick();
    void onCountingDown(float dt);
    void onCountDownActionDone();

    // What the layer offers and shows, for the scene's tests.
    static ReliveType getReliveType();
    static int getRelivePercent();
    bool isConfirmStage() const;
    bool isPending() const { return m_pending; }
    float getRemaining() const { return m_remaining; }
    // The coin price for the current relive count: the one table the play scene offers from and
    // the pop-up charges from.
    static int relivePrice();

protected:
    GameReliveLayer() = default;

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;

private:
    void stopCountDown();
    void close(bool finish);
    const char* position() const;

    engine::Node* m_root = nullptr;
    engine::Node* m_firstStage = nullptr;
    engine::Node* m_confirmStage = nullptr;
    bool m_pending = false;
    float m_remaining = 5.f;
    float m_lastShown = 5.f;
    engine::Node* m_timeLabel = nullptr;
    engine::ProgressTimer* m_timeRing = nullptr;
    CloseCallback m_closeCallback;
};

} // namespace melodrift
