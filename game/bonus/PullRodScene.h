// The slot reel: pulled for 100 coins or a rewarded video, as often as the player likes; each
// pull pays one prize (coins, a tile head, an animal or a song), drawn before the reel moves and
// shown as three identical pictures in its result row.
#pragma once

#include "engine/ui/ImageView.h"
#include "game/storage/SongData.h"
#include "game/ui/BaseScene.h"

#include <array>
#include <vector>

namespace melodrift {

enum class PullRodReward {
    TileHead = 1,
    Animal = 2,
    Song = 3,
    Coins50 = 4,
    Coins100 = 5,
};

class PullRodScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "PullRodScene.csb";
    static constexpr int PullPrice = 100;
    static constexpr int SlotCount = 36;
    static constexpr int Columns = 3;
    // The last three slots are the result row.
    static constexpr int ResultSlot = SlotCount - Columns;

    static PullRodScene* createScene();
    // The coins of a coin kind, 0 for an item.
    static int rewardCoins(PullRodReward kind);
    static std::string resultText(PullRodReward kind);

    void initData() override;
    void initRewardData();
    void getRewardId();
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;
    void showRewardIcons();
    void delayShowRewardIcons(float dt);

    void onCoinBtnClick(engine::Ref* sender);
    void onADBtnClick(engine::Ref* sender);
    void onRewardAdViewed();
    void playRollAction();
    void onRewardRollActionDone();
    void onGetCoinActionDone();
    void onRewardClaimClick(engine::Ref* sender);
    void onCloseBtnClick(engine::Ref* sender);
    void onCoinImgClick(engine::Ref* sender);

    PullRodReward getRewardType() const { return m_rewardType; }
    int getPrizeId() const { return m_rewardId; }
    const std::array<PullRodReward, SlotCount>& getReelStrip() const { return m_reelStrip; }
    engine::Node* getRoot() const { return m_root; }
    engine::Node* getRewardNode() const { return m_rewardNode; }

private:
    PullRodScene() = default;
    // Shows kind in a slot; id is the head or animal of an item slot.
    void showSlot(int slot, PullRodReward kind, int id);
    // Stores what this pull costs and wins together; false, and nothing changed, when it cannot.
    bool storePull();
    // The prize's own writes, inside the pull's transaction.
    bool storePrize();
    void showCoinCounter(int coins);

    engine::Node* m_root = nullptr;
    engine::Node* m_rewardNode = nullptr;
    engine::ImageView* m_sceneTouchMask = nullptr;
    engine::ImageView* m_dimmer = nullptr;
    std::array<engine::ImageView*, SlotCount> m_slots{};
    std::array<float, Columns> m_columnX{};
    std::vector<SongData> m_candidateSongs;
    std::array<PullRodReward, SlotCount> m_reelStrip{};
    PullRodReward m_rewardType = PullRodReward::Coins50;
    int m_rewardId = 0;
    bool m_isFirstDisplay = true;
    // What the pull under way costs: the price in coins, or 0 after a video.
    int m_pullPrice = 0;
    // The counter once the pull was paid, before its prize: the prize's coins count up from it.
    int m_coinsBeforePrize = 0;
};

} // namespace melodrift
