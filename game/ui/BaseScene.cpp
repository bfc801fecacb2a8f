// The base scene: its start and end on screen and the get-coin frame. The ad's callbacks hold
// the scene weakly, as the screen may be gone when the ad reports back.
#include "game/ui/BaseScene.h"

#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/InputQueue.h"
#include "engine/input/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/UIHelper.h"

#include <algorithm>

namespace melodrift {

using namespace engine;

namespace {

// Tags the claim button's pulse so that onGetCoinShown can stop that one action when the frame
// opens again, without touching the button's other actions.
constexpr int ClaimPulseTag = 10002;

bool isEnglish() { return LocalDataManager::getInstance().getCurUserData().LanguageId == 0; }

void logPosition(const char* event, const char* position)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam("Position", position)});
}

} // namespace

// Does the whole setup once the scene is fully on stage. The key listener is added only the first
// time, guarded by m_listensForBack, because a second run of this method would otherwise make one
// back press count twice.
void BaseScene::onEnterTransitionDidFinish()
{
    Scene::onEnterTransitionDidFinish();
    if (!m_listensForBack) {
        m_listensForBack = true;
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode code) {
            if (code == KeyCode::Back || code == KeyCode::Escape) pressBackButton();
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    }
    // The loading screen keeps the database open for the first screen's reads too.
    LocalDataManager& store = LocalDataManager::getInstance();
    // Read before the setup and acted on after it: initData and the other steps still find the
    // store open, and the opening is given back only if it was already held on arrival.
    const bool openedByLoading = store.isHeldOpen();
    initBaseData();
    // The language this setup draws for. onUncovered compares against it to decide whether the
    // texts need to follow a change.
    m_shownLanguageId = LocalDataManager::getInstance().getCurUserData().LanguageId;
    initData();
    initRes();
    screenAdaptation();
    tellWhetherSaved();
    // Kept while covered too: a switch turned up there shows here at once.
    NotificationCenter::getInstance().addObserver(this, AccessibilitySettings::ChangedEvent,
                                                  [this](const Notification&) { onAccessibilityChanged(); });
    onAccessibilityChanged();
    if (openedByLoading) store.releaseOpening();
}

void BaseScene::onCovered()
{
    BaseFrameHost::onCovered();
    // The screen on top tells of its own saves; a toast here would wait, frozen, for the way back.
    NotificationCenter& notes = NotificationCenter::getInstance();
    notes.removeObserver(this, LocalDataManager::kSaveFailedEvent);
    notes.removeObserver(this, LocalDataManager::kSavedEvent);
    // Taken as the scene goes under, so onUncovered can put back what this screen had, whatever
    // the screen on top did with the banner.
    m_bannerShown = SdkTools::getInstance().isBannerAdVisible();
}

void BaseScene::onUncovered()
{
    BaseFrameHost::onUncovered();
    // Puts back the two observers that onCovered removed. Going through tellWhetherSaved instead
    // would also repeat the toast for writes that are still waiting.
    listenForSaves();
    SdkTools::getInstance().setBannerAdVisible(m_bannerShown, nullptr);
    onAccessibilityChanged();
    // Only the language at the last drawing and the one on return are compared: going from 0 to 2
    // and back to 0 under a pushed scene calls no hook.
    const int language = LocalDataManager::getInstance().getCurUserData().LanguageId;
    if (language != m_shownLanguageId) {
        m_shownLanguageId = language;
        onLanguageChanged();
    }
}

void BaseScene::onAccessibilityChanged() { ApplyMotionSetting(this); }

void BaseScene::onLanguageChanged() { UIHelper::getInstance().showLanguageNodes(this); }

void BaseScene::tellWhetherSaved()
{
    listenForSaves();
    // Still waiting from an earlier screen: the player must not think this one is saved.
    if (LocalDataManager::getInstance().hasUnsavedWrites())
        showTipFrame(TipType::Toast, JsonManager::getInstance().getMultyLanString("data_error_save"), "", nullptr);
}

// The handlers hold the scene by raw pointer, so they must not outlive it: onCovered takes these
// two away and onExitTransitionDidStart takes away all that the scene observes.
void BaseScene::listenForSaves()
{
    auto toast = [this](const char* key) {
        showTipFrame(TipType::Toast, JsonManager::getInstance().getMultyLanString(key), "", nullptr);
    };
    NotificationCenter& notes = NotificationCenter::getInstance();
    notes.addObserver(this, LocalDataManager::kSaveFailedEvent, [toast](const Notification&) { toast("data_error_save"); });
    notes.addObserver(this, LocalDataManager::kSavedEvent, [toast](const Notification&) { toast("data_saved"); });
}

void BaseScene::onExitTransitionDidStart()
{
    Scene::onExitTransitionDidStart();
    // Atlases and pictures of earlier screens go; this screen's nodes still hold their own.
    SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    // Comes after the sprite frames: a cached frame that still refers to its texture would make
    // that texture count as used.
    TextureCache::getInstance().removeUnusedTextures();
    // The completion given to showAddCoin captures this scene raw, so it has to be forgotten along
    // with the nodes before the scene goes.
    CoinManager::getInstance().resetUINodes();
    NotificationCenter::getInstance().removeAllObservers(this);
}

void BaseScene::initBaseData()
{
    BaseFrameHost::initBaseData();
    m_getCoinFrame = nullptr;
    m_coinLabel = nullptr;
    m_coinTarget = nullptr;
    m_coinAmount = 0;
    m_afterReward = nullptr;
}

void BaseScene::onBaseLayoutLoaded(Node* root) { m_getCoinFrame = UIHelper::getInstance().seekNodeByName(root, "Node_GetCoin"); }

// Opens the frame and remembers where a later reward should land. From here control passes to
// onGetCoinShown when the pop-up has grown, to onClaimBtnClick on a tap, to onRewardAdViewed after
// the video, and through onGetCoinActionDone to the closing once the last coin is in.
void BaseScene::showGetCoinFrame(Text* coinLabel, Node* coinTarget)
{
    SdkTools& sdk = SdkTools::getInstance();
    sdk.logFBNullParamEvent("show_Freecoin");
    logPosition("adv_btn_exposure", "AddCoins");

    m_coinLabel = coinLabel;
    m_coinTarget = coinTarget;
    addUINode();
    if (!m_getCoinFrame) return;
    // This amount is also the mark of the way in: onRewardAdViewed tells the frame (30) from the
    // top bar's button (35) by the number alone, so the two constants must stay different.
    m_coinAmount = FreeCoinAmount;

    UIHelper& ui = UIHelper::getInstance();
    ImageView* claim = ui.initImageView(m_getCoinFrame, "ImgBtn_Claim");
    // English shows its wording as pictures, so it has no string to set; the other languages write
    // theirs into the labels.
    if (!isEnglish()) {
        const JsonManager& strings = JsonManager::getInstance();
        if (Text* title = ui.initText(m_getCoinFrame, "Text_FrameTitle"))
            title->setString(strings.getMultyLanString("coin_title"));
        if (Text* caption = ui.initText(claim, "Text_Title")) caption->setString(strings.getMultyLanString("coin_claim"));
    } else {
        ui.initImageView(m_getCoinFrame, "Img_FrameTitle");
        ui.initImageView(claim, "Img_Title");
    }

    m_getCoinFrame->setLocalZOrder(GetCoinFrameZOrder);
    // Shrunk to nothing before it is made visible, so the frame cannot flash at full size ahead of
    // the pop-up's first step.
    m_getCoinFrame->setScale(0.f);
    m_getCoinFrame->setVisible(true);
    m_getCoinFrame->runAction(ShowPopupWindow(1.f, [this] { onGetCoinShown(); }));
    AudioManager::getInstance().playAudio("popup_open.mp3", false, -1);
    // Stays up while the frame grows; onGetCoinShown lifts it together with hooking up the
    // buttons.
    showTouchMask();
    if (m_mask) {
        m_mask->setVisible(true);
        m_mask->setLocalZOrder(MaskZOrder);
    }
}

// Runs as the last step of the pop-up action, so the buttons are set up with the frame at its full
// size and touches are let through only then.
void BaseScene::onGetCoinShown()
{
    hideTouchMask();
    UIHelper& ui = UIHelper::getInstance();
    ui.initBtnImageView(
        m_baseRoot, "ImgBtn_Close", [this](Ref* sender) { onCloseFrameBtnClick(sender); }, "popup_close.mp3", ClickAction::Scale);
    Node* claim = ui.seekNodeByName(m_getCoinFrame, "ImgBtn_Claim");
    if (claim) {
        // Opened again: the earlier pulse must not fight the new one, nor be taken as the
        // button's resting scale.
        claim->stopActionByTag(ClaimPulseTag);
        claim->setScale(1.f);
    }
    ui.initBtnImageView(
        m_getCoinFrame, "ImgBtn_Claim", [this](Ref* sender) { onClaimBtnClick(sender); }, UIHelper::DefaultClickSound,
        ClickAction::Scale);
    if (!claim) return;
    // Img_AniStar1 to Img_AniStar3 get blink indexes 0 to 2, so they light up a second apart. Each
    // starts from opacity 0 with its old actions stopped, or a reopened frame would run two blinks
    // on one star.
    for (int i = 0; i < 3; ++i) {
        Node* star = ui.seekNodeByName(claim, "Img_AniStar" + std::to_string(i + 1));
        if (!star) continue;
        star->setVisible(true);
        star->setOpacity(0);
        star->stopAllActions();
        star->runAction(CommonStarBlinkAction(i));
    }
    Action* pulse = CommonAdBtnScaleAction();
    pulse->setTag(ClaimPulseTag);
    claim->runAction(pulse);
}

// The end of the closing animation: lifts the touch mask that onCloseFrameBtnClick put up, and
// hides the frame, which by then has shrunk to scale 0.
void BaseScene::hideGetCoinFrame()
{
    if (m_getCoinFrame) m_getCoinFrame->setVisible(false);
    hideTouchMask();
    if (m_mask) m_mask->setVisible(false);
}

// Takes the first of three buttons that is shown, so an open pop-up is closed before the screen
// itself is left. With none on show the key does nothing.
void BaseScene::pressBackButton()
{
    // Tapped ids stay clear of the mouse (0), fingers (1 up) and the column keys (100-103).
    constexpr int kBackTouchId = 110;
    Node* button = seekShownNodeByName(this, "ImgBtn_Close");
    // The star-unlock pop-up closes with its OK.
    if (!button) button = seekShownNodeByName(this, "btn_ok");
    if (!button) button = seekShownNodeByName(this, "ImgBtn_Return");
    if (!button) return;
    // The centre is worked out in the button's own space, (40, 20) for a button of 80 by 40, and
    // then converted, so the button's place and scale on screen are taken into account.
    const Size size = button->getContentSize();
    const Vec2 centre = button->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    auto& input = InputQueue::getInstance();
    // Began and Ended carry the same id and point, which makes them one finished tap.
    input.push(TouchEvent{TouchPhase::Began, kBackTouchId, centre, 0.0});
    input.push(TouchEvent{TouchPhase::Ended, kBackTouchId, centre, 0.0});
}

// Also called with null by onGetCoinActionDone, so the sender must stay unused. The touch mask is
// up until hideGetCoinFrame runs at the end of the animation.
void BaseScene::onCloseFrameBtnClick(Ref*)
{
    if (!m_getCoinFrame) return;
    m_getCoinFrame->runAction(ClosePopupWindow(1.f, [this] { hideGetCoinFrame(); }));
    showTouchMask();
}

// Shared by the frame's claim button and showGetCoinRewardAd. The mask goes up before the video is
// asked for, so a second tap cannot ask for another; onRewardAdCanceled or onGetCoinActionDone
// lifts it.
void BaseScene::onClaimBtnClick(Ref*)
{
    logPosition("adv_btn_click", "AddCoins");
    showTouchMask();
    SdkTools& sdk = SdkTools::getInstance();
    if (sdk.isRewardAdLoaded()) {
        WeakRef<BaseScene> self(this);
        // The amount is copied now, as the callback may have no scene left to read it from.
        sdk.showRewardAd(
            [self, amount = m_coinAmount] {
                if (BaseScene* scene = self.get()) {
                    scene->onRewardAdViewed();
                    return;
                }
                // The video was watched: its coins are owed even when the screen has gone.
                CoinManager::getInstance().showAddCoin("base_img_coin.png", nullptr, amount, Vec2(), nullptr, nullptr, nullptr,
                                                       -1);
            },
            [self] {
                if (BaseScene* scene = self.get()) scene->onRewardAdCanceled();
            });
        return;
    }
    // The touch mask stays up until the tip has closed.
    showTipFrame(TipType::Toast, JsonManager::getInstance().getMultyLanString("tip_text1"), "", nullptr);
}

// No coins are credited for a video that was broken off; the player only gets touches back.
void BaseScene::onRewardAdCanceled() { hideTouchMask(); }

void BaseScene::onRewardAdViewed()
{
    UIHelper& ui = UIHelper::getInstance();
    Vec2 start;
    // Node_Pos has its position in its parent's space, so the parent converts it to the world
    // point showAddCoin expects. Without the node the coins start mid-screen: (960, 540) in a
    // window of 1920 by 1080.
    if (Node* pos = ui.seekNodeByName(m_getCoinFrame, "Node_Pos"); pos && pos->getParent()) {
        start = pos->getParent()->convertToWorldSpace(pos->getPosition());
    } else {
        const Size win = Director::getInstance().getWinSize();
        start = Vec2(win.width / 2.f, win.height / 2.f);
    }
    // The final -1 makes the counter start from the total stored just before this reward.
    CoinManager::getInstance().showAddCoin(
        "base_img_coin.png", m_baseRoot, m_coinAmount, start, m_coinTarget, m_coinLabel, [this] { onGetCoinActionDone(); }, -1);
    const bool fromTopBar = m_coinAmount == AdCoinAmount;
    logPosition("adv_show_success", fromTopBar ? "MainAddCoins" : "AddCoins");
    if (fromTopBar) {
        GDataManager& data = GDataManager::getInstance();
        // Lowers the limit count by one without going below zero: 3 becomes 2, and 0 is first
        // raised to 1 and so ends at 0.
        data.setAdLimitCount(std::max(data.getAdLimitCount(), 1) - 1);
        // Cleared before the call, so a callback that starts the next reward keeps its own.
        Callback afterReward = std::move(m_afterReward);
        m_afterReward = nullptr;
        // The coins are already stored here but still flying, so the callback reads the new total
        // while the counter shows the old one.
        if (afterReward) afterReward();
        return;
    }
    m_afterReward = nullptr;
}

// Called when the last coin has landed. The mask lifted here goes up again at once if there is a
// frame to close, and comes down for good in hideGetCoinFrame.
void BaseScene::onGetCoinActionDone()
{
    hideTouchMask();
    onCloseFrameBtnClick(nullptr);
}

// Everything the reward needs is set before onClaimBtnClick, which copies the amount into the
// video's callback. The 35 coins also lead onRewardAdViewed into the branch that lowers the limit
// and runs the callback.
void BaseScene::showGetCoinRewardAd(Text* coinLabel, Node* coinTarget, Callback callback)
{
    m_coinLabel = coinLabel;
    m_coinTarget = coinTarget;
    m_afterReward = std::move(callback);
    m_coinAmount = AdCoinAmount;
    addUINode();
    onClaimBtnClick(nullptr);
}

} // namespace melodrift
