// The lucky wheel: one spin per visit of a six-segment wheel, five of coins and one of a locked
// tile head. The prize is drawn when the scene starts; the spin is made to stop on it.
#pragma once

#include "engine/actions/Action.h"
#include "engine/ui/ImageView.h"
#include "game/ui/BaseScene.h"

namespace melodrift {

enum class TurnTableReward {
    Coins10 = 1,
    Coins25 = 2,
    Coins50 = 3,
    Coins100 = 4,
    Coins200 = 5,
    TileHead = 6,
};

class TurnTableScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "TurnTableScene.csb";
    // With reduced motion the wheel turns straight to its prize in this time.
    static constexpr float ReducedTurnSeconds = 0.5f;

    static TurnTableScene* createScene();
    // The coins of a coin kind, 0 for the head.
    static int rewardCoins(TurnTableReward kind);
    // How much the wheel turns in its last step: the segment's place on the wheel.
    static float finalTurn(TurnTableReward kind);

    void initData() override;
    void getRewardId();
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;

    void onTurnTableClick(engine::Ref* sender);
    void onCloseBtnClick(engine::Ref* sender);
    void onCoinImgClick(engine::Ref* sender);
    void onRewardClaimClick(engine::Ref* sender);
    void onTurnTableRotateFinish();
    void onLightActionDone();
    void onGetCoinActionDone();
    void delayReplaceScene(float dt);
    void onFullAdClose(int code);
    engine::Action* turnTableRotate();

    TurnTableReward getRewardType() const { return m_rewardType; }
    int getHeadId() const { return m_rewardId; }
    bool getIsSpun() const { return m_isSpun; }
    bool getIsClaimed() const { return m_isClaimed; }
    engine::Node* getRoot() const { return m_root; }

private:
    TurnTableScene() = default;
    // Stores what the spin wins, at the moment of the spin; false when it could not be stored.
    bool storeReward();
    void showSegmentHead();

    engine::Node* m_root = nullptr;
    engine::Node* m_rewardNode = nullptr;
    engine::ImageView* m_sceneTouchMask = nullptr;
    engine::ImageView* m_dimmer = nullptr;
    TurnTableReward m_rewardType = TurnTableReward::Coins10;
    int m_rewardId = 0;
    float m_speedOffset = 0.f;
    bool m_isSpun = false;
    bool m_isClaimed = false;
    bool m_isLeaving = false;
    // The counter before the spin paid: the coins fly in from there.
    int m_coinsBefore = 0;
    // Spins left when this visit's spin was made.
    int m_leftBefore = 0;
};

} // namespace melodrift
