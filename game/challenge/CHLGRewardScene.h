// The result of a song played from the challenge calendar: the day's best result and the run's
// coins are stored on arrival, then the result picture, the score count-up, the stars, the coin
// panel, the video that pays the run's coins twice more, and the ways back.
#pragma once

#include "game/storage/ChallengeData.h"
#include "game/ui/BaseScene.h"

namespace engine {
class ImageView;
class TextAtlas;
} // namespace engine

namespace melodrift {

class CHLGRewardScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "CHLGRewardScene.csb";
    // The name of the layout's root node.
    static constexpr const char* LayoutName = "CHLGRewardScene";
    static constexpr int ScoreStepsPerFrame = 15;
    static constexpr float StarStepTime = 0.25f;

    // The argument is the play scene's star delay, which this screen does not use.
    static CHLGRewardScene* createScene(float starDelay);
    static CHLGRewardScene* create();

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;

    void onResultActionDone();
    void updateScore(float dt);
    void playStarAction();
    void onStarActionDone();
    void onCoinEnterActionDone();
    void onADBtnEnterActionDone();
    void onTabBtnEnterActionDone();

    void onHomeBtnClick(engine::Ref* sender);
    void onReplayBtnClick(engine::Ref* sender);
    void onShareBtnClick(engine::Ref* sender);
    void onADBtnClick(engine::Ref* sender);
    void onRewardAdViewed();
    void onCoinAddActionDone();

    const ChallengeData& getDayRecord() const { return m_dayRecord; }
    // Whether the day's record and the run's coins reached the database.
    bool getIsRecorded() const { return m_recorded; }

private:
    CHLGRewardScene() = default;
    engine::Node* find(const std::string& name) const;
    bool threeStars() const;

    engine::Node* m_root = nullptr;
    ChallengeData m_dayRecord;
    engine::ImageView* m_resultMask = nullptr;
    engine::TextAtlas* m_scoreLabel = nullptr;
    int m_curScore = 0;
    engine::ImageView* m_adBtn = nullptr;
    bool m_recorded = false;
};

} // namespace melodrift
