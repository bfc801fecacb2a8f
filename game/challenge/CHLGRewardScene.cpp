// The challenge result. The day's best result and the run's coins were stored in one transaction
// when the run ended (RunResult), so leaving early, or a kill at any moment, neither loses the run
// nor pays it twice. The animation only shows it.
#include "game/challenge/CHLGRewardScene.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/core/RunResult.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "game/ui/CoinManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/UIHelper.h"

namespace melodrift {

using namespace engine;

namespace {

// Plays the result of a challenge run as a chain in which the end of each step starts the next:
// result picture, score count, stars, coins, ad button, tab buttons. A mask holds touches until
// the last step lifts it, so a step that fails to call the next would leave the screen locked. The
// score, stars and coins are read from GameManager along the way, which must keep the run's values
// while this scene is open. A rewarded video then adds twice the run's coins and takes its button
// away.
constexpr const char* kUpdateScoreKey = "updateScore";

UIHelper& ui() { return UIHelper::getInstance(); }

std::string localised(const char* key) { return JsonManager::getInstance().getMultyLanString(key); }

} // namespace

// The argument is ignored; the scene gets its data from RunResult and GameManager.
CHLGRewardScene* CHLGRewardScene::createScene(float) { return create(); }

CHLGRewardScene* CHLGRewardScene::create() { return createAndInit(new CHLGRewardScene()); }

Node* CHLGRewardScene::find(const std::string& name) const { return ui().seekNodeByName(m_root, name); }

// Picks both the result picture and the sound, so the two always agree.
bool CHLGRewardScene::threeStars() const { return GameManager::getInstance().getStarNum() >= 3; }

void CHLGRewardScene::initData()
{
    // The play scene stored the day's result and the run's coins when the run ended; this
    // screen shows them.
    const StoredRun run = RunResult::take(RunKind::Challenge);
    // Ends challenge mode so that the next song played is an ordinary one; the replay button
    // switches it on again.
    GDataManager::getInstance().setIsChallenge(false);
    m_dayRecord = run.dayRecord;
    m_recorded = run.stored;
    // updateScore counts up from here, in step with the label that initRes sets to 0.
    m_curScore = 0;
}

void CHLGRewardScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    const SongDataManager& songs = SongDataManager::getInstance();
    const int curSongIdx = songs.getCurSongIdx();
    // Index 0 stands for the first song, whose name comes from the platform. Other indices count
    // from 1, so index 5 reads list position 4.
    if (Text* name = ui().initText(m_root, "Text_SongName"))
        name->setString(curSongIdx == 0 ? PlatformFunc::getFirstSongName() : songs.getSongDataByIndex(curSongIdx - 1).SongName);
    // Shows the coins of this run, not the player's total; the video's coins are later counted on
    // the same label.
    if (Text* coins = ui().initText(m_root, "Text_CoinValue"))
        coins->setString(std::to_string(GameManager::getInstance().getCoinNum()));
    m_scoreLabel = dynamic_cast<TextAtlas*>(find("AtlasLabel_Score"));
    if (m_scoreLabel) m_scoreLabel->setString("0");
    ui().initBtnImageView(m_root, "ImgBtn_Home", [this](Ref* sender) { onHomeBtnClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_Replay", [this](Ref* sender) { onReplayBtnClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_Share", [this](Ref* sender) { onShareBtnClick(sender); });
}

void CHLGRewardScene::screenAdaptation()
{
    // Holds every touch until the buttons are in.
    if (m_root) m_resultMask = ui().scale9MaskImg(m_root, true);
}

// Starts the chain once the scene is fully in, so that the animation doesn't play during the
// transition.
void CHLGRewardScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    SdkTools& sdk = SdkTools::getInstance();
    sdk.setBannerAdVisible(sdk.isBannerAdLoaded());
    if (auto* result = dynamic_cast<ImageView*>(find("Img_Result")))
        ui().loadImageTexture(result, threeStars() ? "challenge_img_result_1.png" : "challenge_img_result_0.png", true,
                              TextureResType::Plist);
    // The animation may end after the player has left. A weak reference lets the callback find the
    // scene gone and do nothing; the later steps do the same.
    WeakRef<CHLGRewardScene> self(this);
    ui().playStudioAnimation(find("Node_Result"), LayoutFile, "ShowResult", false, [self] {
        if (CHLGRewardScene* scene = self.get()) scene->onResultActionDone();
    });
    AudioManager::getInstance().playAudio(threeStars() ? "challenge_success.mp3" : "game_over.mp3", false, -1);
}

void CHLGRewardScene::onResultActionDone()
{
    // A second call while the score is counting must not start it again. The shared key lets
    // updateScore stop the same schedule.
    if (isScheduled(kUpdateScoreKey)) return;
    schedule([this](float dt) { updateScore(dt); }, kUpdateScoreKey);
}

// Raises the label by up to ScoreStepsPerFrame points a frame. For a target of 3 the steps show 1,
// 2 and 3, and the fourth finds 3 reached, stops the schedule and starts the stars. A target of 0
// ends on the first step with the label still at 0.
void CHLGRewardScene::updateScore(float)
{
    const int target = GameManager::getInstance().getGameScore();
    for (int i = 0; i < ScoreStepsPerFrame; ++i) {
        const int counted = m_curScore++;
        if (counted >= target) {
            unschedule(kUpdateScoreKey);
            playStarAction();
            return;
        }
        if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_curScore));
    }
}

// Stars are capped at 3, the number this code has nodes and sounds for.
void CHLGRewardScene::playStarAction()
{
    const int stars = std::min(GameManager::getInstance().getStarNum(), 3);
    if (stars > 0) AudioManager::getInstance().playAudio("game_star" + std::to_string(stars) + ".mp3", false, -1);
    for (int i = 1; i <= stars; ++i)
        ui().playStudioAnimation(find("Node_Star" + std::to_string(i)), LayoutFile, "RewardStars", false, nullptr);
    // The wait grows with the stars shown. With none it is 0 seconds, but the call is still made,
    // so the chain goes on after a failed run.
    scheduleOnce([this](float) { onStarActionDone(); }, static_cast<float>(stars) * StarStepTime, "onStarActionDone");
}

void CHLGRewardScene::onStarActionDone()
{
    WeakRef<CHLGRewardScene> self(this);
    ui().playStudioAnimation(find("Img_CoinBg"), LayoutFile, "CoinEnter", false, [self] {
        if (CHLGRewardScene* scene = self.get()) scene->onCoinEnterActionDone();
    });
}

void CHLGRewardScene::onCoinEnterActionDone()
{
    // The button is connected only at this step, so m_adBtn stays null until then and later code
    // tests it.
    m_adBtn = ui().initBtnImageView(m_root, "ImgBtn_AD", [this](Ref* sender) { onADBtnClick(sender); });
    WeakRef<CHLGRewardScene> self(this);
    ui().playStudioAnimation(find("Node_ADBtn"), LayoutFile, "ShowADBtn", false, [self] {
        if (CHLGRewardScene* scene = self.get()) scene->onADBtnEnterActionDone();
    });
}

// Sets the ad button moving and brings in the tab buttons. The second part runs even without an ad
// button, because only the step after it lifts the mask.
void CHLGRewardScene::onADBtnEnterActionDone()
{
    if (m_adBtn) {
        for (int i = 1; i <= 3; ++i) {
            Node* star = ui().seekNodeByName(m_adBtn, "Img_AniStar" + std::to_string(i));
            if (!star) continue;
            star->setOpacity(0);
            // Old actions are cleared first so that two blinks can't run on one star. The index
            // passed on, 0 to 2, tells the stars apart.
            star->stopAllActions();
            star->runAction(CommonStarBlinkAction(i - 1));
        }
        m_adBtn->runAction(CommonAdBtnScaleAction());
    }
    WeakRef<CHLGRewardScene> self(this);
    ui().playStudioAnimation(find("Node_TabBtn"), LayoutFile, "TabBtnShow", false, [self] {
        if (CHLGRewardScene* scene = self.get()) scene->onTabBtnEnterActionDone();
    });
}

// Last step of the chain; from here on the buttons take touches.
void CHLGRewardScene::onTabBtnEnterActionDone()
{
    if (m_resultMask) m_resultMask->setVisible(false);
}

void CHLGRewardScene::onHomeBtnClick(Ref*)
{
    SdkTools::getInstance().logFBNullParamEvent("click_challenge_home");
    NavigationArgs args;
    args.from = Destination::ChallengeResult;
    Navigation::getInstance().replaceScene(Destination::Challenge, args);
}

void CHLGRewardScene::onReplayBtnClick(Ref*)
{
    SdkTools::getInstance().logFBNullParamEvent("click_challenge_replay");
    // Must be set before the scene changes, since initData cleared it and the play scene would
    // otherwise start an ordinary run.
    GDataManager::getInstance().setIsChallenge(true);
    Navigation::getInstance().replaceScene(Destination::Play);
}

void CHLGRewardScene::onShareBtnClick(Ref*)
{
    SdkTools::getInstance().logFBNullParamEvent("click_challenge_share");
    PlatformFunc::shareText(localised("text_share_1"));
}

// Raises the mask before anything else, so no other button works while the video is being opened.
// Each way out has to lower it again: the tip, the second callback, or onCoinAddActionDone after
// the coins.
void CHLGRewardScene::onADBtnClick(Ref*)
{
    if (m_resultMask) m_resultMask->setVisible(true);
    SdkTools& sdk = SdkTools::getInstance();
    if (!sdk.isRewardAdLoaded()) {
        // Without a video the screen must stay usable: the mask goes again with the tip.
        if (m_resultMask) m_resultMask->setVisible(false);
        showTipFrame(TipType::Toast, localised("tip_text1"), "", nullptr);
        return;
    }
    WeakRef<CHLGRewardScene> self(this);
    // The first callback leads to the coins; the second only frees the screen and pays nothing.
    sdk.showRewardAd(
        [self] {
            if (CHLGRewardScene* scene = self.get()) scene->onRewardAdViewed();
        },
        [self] {
            if (CHLGRewardScene* scene = self.get())
                if (scene->m_resultMask) scene->m_resultMask->setVisible(false);
        });
}

// Adds twice the run's coins, so the video makes the run worth three times as much. For a run of
// 30 the call gets 60 to add and 30 as its last argument, the number already on the label.
void CHLGRewardScene::onRewardAdViewed()
{
    Node* pos = find("Node_Pos");
    const Vec2 start = pos && pos->getParent() ? pos->getParent()->convertToWorldSpace(pos->getPosition()) : Vec2();
    const int coins = GameManager::getInstance().getCoinNum();
    WeakRef<CHLGRewardScene> self(this);
    CoinManager::getInstance().showAddCoin(
        "challenge_img_coin.png", m_root, 2 * coins, start, find("Img_CoinIcon"), ui().initText(m_root, "Text_CoinValue"),
        [self] {
            if (CHLGRewardScene* scene = self.get()) scene->onCoinAddActionDone();
        },
        coins);
    // The video pays once.
    if (m_adBtn) m_adBtn->setTouchEnabled(false);
}

// Frees the screen after the coins have landed, then stops the button's scaling and hides it, as
// its video is used up.
void CHLGRewardScene::onCoinAddActionDone()
{
    if (m_resultMask) m_resultMask->setVisible(false);
    if (m_adBtn) {
        m_adBtn->stopAllActions();
        m_adBtn->setVisible(false);
    }
}

} // namespace melodrift
