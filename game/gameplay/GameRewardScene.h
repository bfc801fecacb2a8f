// The result screen after a normal song: the score counts up, the stars and coins of the run,
// the double-coin video, home / next / replay, six songs to play next and the one-time rewards.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/TableView.h"
#include "game/storage/SongData.h"
#include "game/ui/BaseScene.h"

#include <vector>

namespace engine {
class ImageView;
class Text;
class TextAtlas;
} // namespace engine

namespace melodrift {

class GameRewardScene : public BaseScene, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr const char* LayoutFile = "GameReward.csb";
    // Where the run's timing line sits in "Node_Top": between the score and the coins.
    static constexpr engine::Vec2 TimingLinePosition{360.f, -490.f};
    static constexpr const char* RowLayoutFile = "RewardItem.csb";
    static constexpr int RecommendCount = 6;
    static constexpr int ScoreStepsPerFrame = 15;
    static constexpr float RowHeight = 160.f;
    static constexpr float BubbleInterval = 1.5f;
    static constexpr float StarParticleDelay = 0.6f;
    static constexpr int RewardMaskZOrder = 100;
    static constexpr int RewardNodeZOrder = 101;

    // watched: back from watching the run again; nothing is paid or stored a second time, and
    // the offers of the first visit (double coins, rewards, rating) are not made again.
    static GameRewardScene* createScene(float starDelay, bool watched = false);
    static GameRewardScene* create();

    void initData() override;
    void initRes() override;
    void screenAdaptation() override {}
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onLanguageChanged() override;

    void updateScore(float dt);
    void showGetStar(float dt);
    void delayStarParticle(float dt);
    void updateLight(float dt);

    void onDoubleCoinAdBtnClick(engine::Ref* sender);
    void onHomeBtnClick(engine::Ref* sender);
    void onNextBtnClick(engine::Ref* sender, const SongData& song);
    void onReplayBtnClick(engine::Ref* sender);
    // Plays the run's replay back in the play scene.
    void onWatchAgainBtnClick(engine::Ref* sender);
    // Opens the practice setup of the song just played; the practice run comes back here.
    void onPracticeBtnClick(engine::Ref* sender);
    void onDoubleCoinAdViewed();
    void onNextAdSuccessCallback(SongData song);
    void onBestEnterCallback();
    void onTabBtnEnterCallback();
    // Starts a song: the play scene when its files are here, else the player is told.
    static void enterGameScene(const SongData& song);

    // Recommendations and the after-effects.
    void initCellItem(engine::TableViewCell* cell, engine::TableView* table, int idx);
    void onPlayBtnClick(engine::Ref* sender, int idx);
    void onUnlockAdBtnClick(engine::Ref* sender, int idx);
    void onUnlockAdSuccessCallback(int idx);
    void showGetReward(int rewardIndex);
    void onGetRewardShown(engine::Node* node, int rewardIndex);
    void onGetElementShown();
    void onRewardClaimClick(engine::Ref* sender, int rewardIndex);
    void onRewardCloseClick(engine::Ref* sender, int rewardIndex);
    void showStarUnlockView();

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;

    const std::vector<SongData>& getRecommendSongs() const { return m_recommendSongs; }
    const std::vector<SongData>& getStarUnlockSongs() const { return m_starUnlockSongs; }
    int getRunCoins() const { return m_coinNum; }
    engine::TableView* getSongTable() const { return m_tableView; }

private:
    GameRewardScene() = default;
    void initRecommendSongs();
    void createTableView();
    void setPendingScene(engine::Scene* scene);
    // "Watch again", shown when the run's replay was kept.
    void initWatchAgainBtn();
    // The captions in the player's language.
    void showTexts();
    // The home, next, replay and watch-again buttons, in the order they pop in.
    std::vector<engine::ImageView*> tabButtons() const;
    engine::Node* find(const std::string& name) const;

    engine::Node* m_root = nullptr;
    SongData m_playedSong;
    int m_coinNum = 0;
    int m_curScore = 0;
    engine::TextAtlas* m_scoreLabel = nullptr;
    engine::Text* m_coinLabel = nullptr;
    engine::ImageView* m_adDoubleBtn = nullptr;
    engine::ImageView* m_homeBtn = nullptr;
    engine::ImageView* m_nextBtn = nullptr;
    bool m_nextUnlocked = false;
    engine::ImageView* m_replayBtn = nullptr;
    engine::ImageView* m_watchAgainBtn = nullptr;
    bool m_watched = false;
    engine::ImageView* m_practiceBtn = nullptr;
    std::vector<engine::ImageView*> m_bubbles;
    float m_bubbleTime = 0.f;
    engine::RefPtr<engine::Scene> m_pendingScene;
    std::vector<SongData> m_recommendSongs;
    std::vector<SongData> m_starUnlockSongs;
    // The one-time reward given with this run, or -1.
    int m_rewardIndex = -1;
    engine::TableView* m_tableView = nullptr;
};

} // namespace melodrift
