// What a spin wins is stored when the player spins, so leaving the game while the wheel turns or
// the coins fly loses nothing and pays nothing twice; the wheel and the coins only show it.
#include "game/bonus/TurnTableScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/AudioManager.h"
#include "game/core/Helpers.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/ElementChoice.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace melodrift {

using engine::ImageView;
using engine::Node;
using engine::Ref;
using engine::TextureResType;

namespace {

// Draws the prize in initData and then plays a chain that ends on it: a click stores the prize and
// starts the rotation, the end of the rotation plays a flash, and the flash leads to flying coins
// or to a panel with a claim button. m_rewardType, m_rewardId and m_speedOffset carry the draw
// through these steps, so initData has to run before initRes, and they must not change once the
// wheel is shown. Both ways of leaving meet in onCloseBtnClick, which tries a full-screen ad only
// after a spin.
constexpr const char* kPosition = "Turntable";
// The head of the wheel's picture when none is locked.
constexpr int kLastHeadId = 11;

struct RewardRow {
    TurnTableReward kind;
    int lastDraw; // draws 1..100 up to this one win the kind
    int coins;
    // Shortens each step of the long spin by a quarter of this many seconds.
    float speedOffset;
};

// Rows stand in the order of the enum values, because rowOf finds them by position, and lastDraw
// must rise to 100, because initData takes the first row that fits. The chances are the gaps
// between neighbours: 50, 30, 15, 3, 1 and 1 in 100.
constexpr RewardRow kRewards[] = {
    {TurnTableReward::Coins10, 50, 10, 0.0f},   {TurnTableReward::Coins25, 80, 25, 0.2f},
    {TurnTableReward::Coins50, 95, 50, 0.6f},   {TurnTableReward::Coins100, 98, 100, 0.8f},
    {TurnTableReward::Coins200, 99, 200, 1.0f}, {TurnTableReward::TileHead, 100, 0, 1.2f},
};

// Enum values start at 1 and rows at 0: Coins50 is 3 and sits in kRewards[2].
const RewardRow& rowOf(TurnTableReward kind) { return kRewards[static_cast<int>(kind) - 1]; }

UIHelper& ui() { return UIHelper::getInstance(); }

bool isEnglish() { return LocalDataManager::getInstance().getCurUserData().LanguageId == 0; }

std::string headPicture(int headId)
{
    // The precision pads to two digits, so head 7 gives turntable_img_head_07.png. The longest int
    // still fits in the 48 bytes.
    char name[48];
    std::snprintf(name, sizeof name, "turntable_img_head_%.2d.png", headId);
    return name;
}

// A caption that is a picture in English and a localised label otherwise.
void showCaption(Node* holder, const char* key)
{
    // Lets callers pass the result of a lookup straight in, even when the layout lacks that node.
    if (!holder) return;
    if (!isEnglish()) {
        if (engine::Text* label = ui().initText(holder, "Text_Title"))
            label->setString(JsonManager::getInstance().getMultyLanString(key));
    } else {
        ui().initImageView(holder, "Img_Title");
    }
}

} // namespace

TurnTableScene* TurnTableScene::createScene() { return createAndInit(new TurnTableScene()); }

int TurnTableScene::rewardCoins(TurnTableReward kind) { return rowOf(kind).coins; }

// Turns the enum value into degrees, so the values must follow the segments round the wheel:
// Coins100 is 4 and stops at 240.
float TurnTableScene::finalTurn(TurnTableReward kind)
{
    // Segment 6, the head, is the one under the pointer at the start: a whole turn.
    return kind == TurnTableReward::TileHead ? 360.f : 60.f * static_cast<float>(kind);
}

// Resets the visit's flags and draws the prize. A draw of 96 passes the rows ending at 50, 80 and
// 95 and wins Coins100, whose row ends at 98.
void TurnTableScene::initData()
{
    m_sceneTouchMask = nullptr;
    m_rewardNode = nullptr;
    m_isSpun = false;
    m_isClaimed = false;
    m_isLeaving = false;
    const int draw = RandomValue(100, 1);
    const RewardRow* won = &kRewards[0];
    for (const RewardRow& row : kRewards) {
        if (draw > row.lastDraw) continue;
        won = &row;
        break;
    }
    m_rewardType = won->kind;
    m_speedOffset = won->speedOffset;
    // Needs m_rewardType and m_speedOffset set first, since it replaces both when no head is left
    // to win.
    getRewardId();
    engine::log("Vantor RewardType: %d, RewardId: %d", static_cast<int>(m_rewardType), m_rewardId);
}

// Picks which head is won. A coin prize keeps id 0; with every head unlocked the head prize turns
// into Coins10, and the speed offset has to follow it so that the spin matches the new prize.
void TurnTableScene::getRewardId()
{
    m_rewardId = 0;
    if (m_rewardType != TurnTableReward::TileHead) return;
    const std::vector<ElementData> locked = LocalDataManager::getInstance().getLockedElementList(ElementTypeHead);
    if (locked.empty()) {
        m_rewardType = TurnTableReward::Coins10;
        m_speedOffset = rowOf(m_rewardType).speedOffset;
        return;
    }
    m_rewardId = locked[static_cast<size_t>(RandomValue(static_cast<int>(locked.size()), 0))].eId;
}

void TurnTableScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    m_rewardNode = ui().seekNodeByName(m_root, "Node_Reward");
    ui().initImageView(m_root, "Img_CoinBg", [this](Ref* sender) { onCoinImgClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_Close", [this](Ref* sender) { onCloseBtnClick(sender); });
    // Both close buttons share one handler; this one is placed 31 units below half the window
    // height.
    if (ImageView* close =
            ui().initBtnImageView(m_root, "ImgBtn_RewardClose", [this](Ref* sender) { onCloseBtnClick(sender); })) {
        close->setPositionY(engine::Director::getInstance().getWinSize().height * 0.5f - 31.f);
    }
    showCaption(ui().initBtnImageView(m_root, "ImgBtn_Spin", [this](Ref* sender) { onTurnTableClick(sender); }), "text_spin");
    if (!isEnglish()) {
        if (engine::Text* title = ui().initText(m_root, "Text_SceneTitle"))
            title->setString(JsonManager::getInstance().getMultyLanString("turntable_title"));
    } else {
        ui().initImageView(m_root, "Img_SceneTitle");
    }
    showSegmentHead();
}

// Puts a head on the wheel's sixth segment. When a head is the prize it must be that very one, as
// the reward panel later shows m_rewardId; otherwise a locked head serves as the picture, or
// kLastHeadId when none is locked.
void TurnTableScene::showSegmentHead()
{
    auto* icon = dynamic_cast<ImageView*>(ui().seekNodeByName(m_root, "Img_Icon"));
    if (!icon) return;
    int headId = m_rewardId;
    if (m_rewardType != TurnTableReward::TileHead) {
        const std::vector<ElementData> locked = LocalDataManager::getInstance().getLockedElementList(ElementTypeHead);
        headId = locked.empty() ? kLastHeadId : locked[static_cast<size_t>(RandomValue(static_cast<int>(locked.size()), 0))].eId;
    }
    ui().loadImageTexture(icon, headPicture(headId), true, TextureResType::Plist);
}

void TurnTableScene::screenAdaptation()
{
    if (!m_root) return;
    ui().scale9CoinStarBg(m_root);
    m_sceneTouchMask = ui().scale9TouchMaskImg(m_root, false);
    m_dimmer = ui().scale9CornerMaskImg(m_root);
}

void TurnTableScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    SdkTools::getInstance().showBannerIfLoaded(kPosition);
    if (engine::Text* coin = ui().initText(m_root, "Text_Coin"))
        coin->setString(Int2String(LocalDataManager::getInstance().getCurUserData().Coin));
}

void TurnTableScene::onCoinImgClick(Ref*)
{
    showGetCoinFrame(ui().initText(m_root, "Text_Coin"), ui().seekNodeByName(m_root, "Img_IconCoin"));
}

// Writes the spin record and the prize in one transaction, so a failed write makes the whole spin
// fail. The unlock of a head is stored here too; the claim button later only selects it.
bool TurnTableScene::storeReward()
{
    LocalDataManager& local = LocalDataManager::getInstance();
    // Read before the transaction adds the prize, because the coin animation starts its counter
    // from the old amount.
    m_coinsBefore = local.getCurUserData().Coin;
    m_leftBefore = local.getTurnTableLeftNum();
    // The spin is used exactly when its prize is paid.
    return local.runTransaction([&] {
        if (!local.insertTurnTableRecord(static_cast<int>(m_rewardType), m_rewardId)) return false;
        if (m_rewardType == TurnTableReward::TileHead) return unlockElement(m_rewardId, ElementTypeHead);
        UserData user = local.getCurUserData();
        user.Coin += rewardCoins(m_rewardType);
        return local.updateUserData(user);
    });
}

// Runs the one spin of the visit. m_isSpun is set only after the prize is stored, so a failed
// store leaves the button working, while later clicks return at once.
void TurnTableScene::onTurnTableClick(Ref*)
{
    if (m_isSpun) return;
    SdkTools::getInstance().logFBNullParamEvent("click_turntable_spin");
    // Nothing is shown as won that could not be stored; the player may spin again.
    if (!storeReward()) return;
    m_isSpun = true;
    if (m_sceneTouchMask) m_sceneTouchMask->setVisible(true);
    // Clamped so the stored number can't go negative: 3 becomes 2, and 0 stays 0.
    LocalDataManager::getInstance().setUserIntValue("turntable_left_num", std::max(m_leftBefore - 1, 0));
    AudioManager::getInstance().playAudio("turntable_play.mp3", false, -1);
    if (Node* table = ui().seekNodeByName(m_root, "Img_Table")) table->runAction(turnTableRotate());
}

// Builds the rotation, whose final action calls onTurnTableRotateFinish and so carries the visit
// on to the payout.
engine::Action* TurnTableScene::turnTableRotate()
{
    const float q = m_speedOffset * 0.25f;
    const float last = finalTurn(m_rewardType);
    if (AccessibilitySettings::getReducedMotion()) {
        // One short eased turn, the shortest way, to where the long spin would have stopped.
        float turn = std::fmod(last, 360.f);
        // Angles over half a turn go backwards: 240 becomes -120. The head's 360 is already 0
        // after fmod, so the wheel stays where it is.
        if (turn > 180.f) turn -= 360.f;
        return engine::Sequence::create(engine::EaseSineInOut::create(engine::RotateBy::create(ReducedTurnSeconds, turn)),
                                        engine::CallFunc::create([this] { onTurnTableRotateFinish(); }));
    }
    // The first three steps add up to 1080 degrees, three whole turns, so the last one alone
    // decides where the wheel stops. For Coins25, q is 0.05 and the steps take 0.75, 1.95, 0.75
    // and 0.35 seconds. A larger speedOffset must keep each of these durations above zero.
    return engine::Sequence::create(engine::RotateBy::create(0.8f - q, 180.f), engine::RotateBy::create(2.0f - q, 720.f),
                                    engine::RotateBy::create(0.8f - q, 180.f),
                                    engine::RotateBy::create(last / 60.f * 0.2f - q, last),
                                    engine::CallFunc::create([this] { onTurnTableRotateFinish(); }));
}

void TurnTableScene::onTurnTableRotateFinish()
{
    Node* flash = ui().seekNodeByName(m_root, "Node_Ani");
    // Without the flash node the payout must still follow, or the visit would stop here.
    if (!flash) {
        onLightActionDone();
        return;
    }
    ui().playStudioAnimation(flash, LayoutFile, "RewardGet", false, [this] { onLightActionDone(); });
}

// Shows the prize that storeReward has already written: coins fly to the counter, a head opens the
// reward panel.
void TurnTableScene::onLightActionDone()
{
    if (m_rewardType != TurnTableReward::TileHead) {
        engine::Vec2 start;
        if (Node* pos = ui().seekNodeByName(m_root, "Node_Pos"); pos && pos->getParent())
            start = pos->getParent()->convertToWorldSpace(pos->getPosition());
        // Gets the old counter value because the user's coins already include the prize.
        CoinManager::getInstance().showStoredCoin(
            "turntable_img_coin.png", m_root, rewardCoins(m_rewardType), start, ui().seekNodeByName(m_root, "Img_IconCoin"),
            ui().initText(m_root, "Text_Coin"), [this] { onGetCoinActionDone(); }, m_coinsBefore);
        return;
    }
    if (!m_rewardNode) return;
    m_rewardNode->setVisible(true);
    if (auto* element = dynamic_cast<ImageView*>(ui().seekNodeByName(m_rewardNode, "Img_Element")))
        ui().loadImageTexture(element, headPicture(m_rewardId), true, TextureResType::Plist);
    showCaption(ui().initImageView(m_rewardNode, "ImgBtn_Claim", [this](Ref* sender) { onRewardClaimClick(sender); }),
                "reward_claim");
}

// Selects the head won and leaves shortly after, even if the selection fails. Only a successful
// one sets m_isClaimed, which onFullAdClose reads to start a song.
void TurnTableScene::onRewardClaimClick(Ref*)
{
    if (m_isClaimed) return;
    m_isClaimed = selectElement(m_rewardId, ElementTypeHead);
    scheduleOnce([this](float dt) { delayReplaceScene(dt); }, 0.1f, "delayReplaceScene");
}

void TurnTableScene::onGetCoinActionDone()
{
    scheduleOnce([this](float dt) { delayReplaceScene(dt); }, 0.1f, "delayReplaceScene");
}

void TurnTableScene::delayReplaceScene(float) { onCloseBtnClick(nullptr); }

void TurnTableScene::onCloseBtnClick(Ref*)
{
    // The buttons and the delayed call can both arrive here; only the first may show an ad or
    // change the scene.
    if (m_isLeaving) return;
    m_isLeaving = true;
    if (!m_isSpun) {
        Navigation::getInstance().replaceScene(Destination::Home);
        return;
    }
    SdkTools& sdk = SdkTools::getInstance();
    if (!sdk.isFullAdLoaded()) {
        onFullAdClose(0);
        return;
    }
    // The ad may close after the scene is gone, so the callback holds a weak reference and then
    // does nothing.
    engine::WeakRef<TurnTableScene> self(this);
    sdk.showFullAd([self](int code) {
        if (TurnTableScene* scene = self.get()) scene->onFullAdClose(code);
    });
}

void TurnTableScene::onFullAdClose(int)
{
    if (m_rewardType == TurnTableReward::TileHead && m_isClaimed) {
        // The player tries the new head at once, on the song played last.
        SongDataManager& songs = SongDataManager::getInstance();
        // The stored number counts from 1 and list positions from 0: song 5 is at position 4. A
        // number of 0 asks for position -1 and gets a default SongData, which the SongIdx test is
        // there to turn away.
        const int last = LocalDataManager::getInstance().lastPlayedSongIdx();
        const SongData song = songs.getSongDataByIndex(last - 1);
        if (song.SongIdx > 0 && Navigation::getInstance().startSong(song)) return;
    }
    Navigation::getInstance().replaceScene(Destination::Home);
}

} // namespace melodrift
