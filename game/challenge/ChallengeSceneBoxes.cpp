// The medal bar of the challenge calendar and its three boxes: how full the bar is, which box
// may be opened, the box pop-up and its coins (three times as many after a rewarded video).
// A box's coins and the database's note that it was opened are written together; the stored
// box states follow, and a month whose states lag behind the database is mended on display.
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/challenge/ChallengeScene.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/Decoration.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace melodrift {

using namespace engine;

namespace {

// Takes a box from the bar to its payout for the month in m_year and m_shownMonth. initMedalData
// has to run before showMedalProgress, as it fills the medal count and box states the bar is drawn
// from. The drawing also ties each box's tap to the state it has at that moment. A box ready to
// open leads through the pop-up to onBoxClaimClick, which pays and starts the coin flight;
// onGetCoinActionDone then closes the pop-up and draws the bar afresh. m_pendingBox carries the
// box from the tap to the claim.
constexpr const char* kDefaultBoxStates = "10&20&30";

UIHelper& ui() { return UIHelper::getInstance(); }

bool isEnglish() { return LocalDataManager::getInstance().getCurUserData().LanguageId == 0; }

std::string localised(const char* key) { return JsonManager::getInstance().getMultyLanString(key); }

std::string numbered(const char* name, int n) { return name + std::to_string(n); }

std::string boxFrame(int box, int state)
{
    char frame[64];
    // Box 2 in state 1 gives "challenge_img_box_21.png". snprintf cuts an overlong name to fit the
    // buffer and still ends it with a null.
    std::snprintf(frame, sizeof frame, "challenge_img_box_%d%d.png", box, state);
    return frame;
}

std::string boxValueFrame(int box)
{
    char frame[64];
    std::snprintf(frame, sizeof frame, "challenge_img_box_value_%d.png", box);
    return frame;
}

// A box that may be opened wobbles around its resting scale k, then rests half a second.
Action* boxWobble(float k)
{
    // One round lasts a second: 0.5 s of movement, then the rest. With k = 1 the box goes to 1.2
    // wide by 0.8 high, back to 1, then to a weaker 1.1 by 0.9 and back, so each stretch in width
    // is paired with a squeeze in height.
    return Decoration::create(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.15f, 1.2f * k, 0.8f * k), ScaleTo::create(0.1f, k, k),
                         ScaleTo::create(0.15f, 1.1f * k, 0.9f * k), ScaleTo::create(0.1f, k, k), DelayTime::create(0.5f))));
}

} // namespace

void ChallengeScene::initMedalData()
{
    LocalDataManager& store = LocalDataManager::getInstance();
    const std::string countKey = challenge::medalCountKey(m_year, m_shownMonth);
    const int stored = store.getUserIntValue(countKey.c_str(), 0);
    // The larger count wins, so a stored count is not lowered here: 7 stored against 5 earned
    // stays 7, while 5 stored against 7 earned becomes 7 and is written back.
    m_medalCount = std::max(stored, earnedMedals());
    if (m_medalCount != stored) store.setUserIntValue(countKey.c_str(), m_medalCount);

    const std::string progressKey = challenge::boxProgressKey(m_year, m_shownMonth);
    std::string text = store.getUserStringValue(progressKey.c_str(), "");
    // A month without stored text gets the default written at once, so the next visit finds an
    // entry.
    if (text.empty()) {
        text = kDefaultBoxStates;
        store.setUserStringValue(progressKey.c_str(), text);
    }
    m_boxStates = challenge::parseBoxStates(text);
    bool lagging = false;
    for (int box : store.loadChallengeBoxRecord(m_year, m_shownMonth)) {
        auto state = m_boxStates.find(box);
        // The database can turn a state to opened but not back to closed. A recorded box that the
        // parsed states don't contain is skipped, not added.
        if (state == m_boxStates.end() || state->second == 1) continue;
        state->second = 1;
        lagging = true;
    }
    if (lagging) storeBoxStates();
}

float ChallengeScene::getMedalPercent() const { return challenge::medalPercent(m_medalCount, m_monthDays); }

void ChallengeScene::storeBoxStates()
{
    LocalDataManager::getInstance().setUserStringValue(challenge::boxProgressKey(m_year, m_shownMonth).c_str(),
                                                       challenge::formatBoxStates(m_boxStates));
}

void ChallengeScene::showMedalProgress()
{
    if (!m_root) return;
    if (auto* bar = dynamic_cast<LoadingBar*>(find("LoadingBar_Progress"))) bar->setPercent(getMedalPercent());
    for (int box = 1; box <= challenge::BoxCount; ++box) {
        const int threshold = challenge::boxThreshold(box, m_monthDays);
        // A box missing from the map is inserted here with state 0, so it counts as not opened.
        const int state = m_boxStates[box];
        if (Node* glow = find(numbered("Img_ProgressBg", box))) glow->setVisible(m_medalCount >= threshold);
        ImageView* image = findImage(numbered("Img_Box", box));
        if (!image) continue;
        setFrame(image, boxFrame(box, state), false);
        // The stored state is tested before the medals, so an opened box stays opened whatever the
        // count. For a closed box with a threshold of 10, 10 medals make it CanOpen and 9 leave it
        // Ahead.
        const BoxEarnType type = state != 0                  ? BoxEarnType::Opened
                                 : m_medalCount >= threshold ? BoxEarnType::CanOpen
                                                             : BoxEarnType::Ahead;
        // The click sound depends on what the tap does: the handler plays it.
        ui().initImageView(
            m_root, numbered("Img_Box", box), [this, box, type](Ref*) { onProgressBoxClick(box, type); }, true, "");
        // Drawn again after a month switch: the wobble starts from the resting scale.
        image->stopAllActions();
        image->setScale(1.f);
        if (type == BoxEarnType::CanOpen) image->runAction(boxWobble(1.f));
    }
}

// earnType was fixed when the bar was last drawn and is not worked out again at the tap. After a
// change to the medals or box states, showMedalProgress has to run before taps follow it.
void ChallengeScene::onProgressBoxClick(int box, BoxEarnType earnType)
{
    AudioManager& audio = AudioManager::getInstance();
    switch (earnType) {
    case BoxEarnType::Opened: return;
    case BoxEarnType::CanOpen:
        audio.playAudio("box_click.mp3", false, -1);
        onBoxClick(box);
        return;
    case BoxEarnType::Ahead:
        audio.playAudio(UIHelper::DefaultClickSound, false, -1);
        onBoxTipClick(box);
        return;
    }
}

void ChallengeScene::onBoxClick(int box)
{
    // One pop-up at a time: while m_boxPopup is set, further taps on boxes are ignored.
    if (box < 1 || box > challenge::BoxCount || m_boxPopup.get()) return;
    // The claim buttons pass on just a multiplier, so the box they pay for is remembered here.
    m_pendingBox = box;
    if (ImageView* image = findImage(numbered("Img_Box", box))) {
        image->stopAllActions();
        image->setScale(1.f, 1.f);
        image->setTouchEnabled(false);
    }
    Node* popup = ui().getUIRootNode(BoxLayoutFile);
    if (!popup) return;
    // Fitting the layout lifted its children by the offset of a tall screen: the pop-up sits that
    // much lower, so that its middle is the window's.
    const Size win = Director::getInstance().getWinSize();
    const float offset = GDataManager::getInstance().getOffset();
    popup->setPosition(win.width * 0.5f, win.height * 0.5f - offset);
    addChild(popup, BoxPopupZOrder);
    m_boxPopup = popup;
    // The mask is a child of the pop-up, so it is raised by what the pop-up was lowered: with an
    // offset of 50, -50 and +50 cancel out.
    if (ImageView* mask = ui().scale9MaskImg(popup, true)) mask->setPosition(0.f, offset);
    if (auto* value = dynamic_cast<ImageView*>(ui().seekNodeByName(popup, "Img_CoinValue")))
        setFrame(value, boxValueFrame(box), true);
    ui().playStudioAnimation(ui().seekNodeByName(popup, "Node_Box"), BoxLayoutFile, "ShowCoin", false, nullptr);

    ImageView* claim = ui().initBtnImageView(popup, "ImgBtn_Claim", [this](Ref*) { onBoxClaimClick(1); });
    ImageView* claim3 = ui().initBtnImageView(popup, "ImgBtn_Claim3", [this](Ref*) { onBoxTripleClaimClick(); });
    if (!isEnglish()) {
        if (Text* title = ui().initText(claim3, "Text_Title")) title->setString(localised("coin_claim") + " x3");
        // Other languages set their wording as text, so the claim button's own picture is made
        // transparent. Its tap handler stays on the same node.
        if (claim) claim->setOpacity(0);
        if (Text* text = ui().initText(popup, "Text_Claim")) text->setString(localised("coin_claim"));
    } else {
        if (Node* title = ui().seekNodeByName(claim3, "Img_Title")) title->setVisible(true);
        if (claim) claim->setOpacity(255);
    }
}

void ChallengeScene::onBoxTripleClaimClick()
{
    SdkTools& sdk = SdkTools::getInstance();
    // Without a loaded ad the pop-up and m_pendingBox are left as they are, so the box can still
    // be claimed singly or the ad tried again.
    if (!sdk.isRewardAdLoaded()) {
        showTipFrame(TipType::Toast, localised("tip_text1"), "", nullptr);
        return;
    }
    // The ad may end after the scene is gone; the weak reference then yields null and the callback
    // does nothing.
    WeakRef<ChallengeScene> self(this);
    sdk.showRewardAd(
        [self] {
            if (ChallengeScene* scene = self.get()) scene->onRewardAdViewed();
        },
        nullptr);
}

void ChallengeScene::onRewardAdViewed() { onBoxClaimClick(3); }

void ChallengeScene::onBoxClaimClick(int multiplier)
{
    const int box = m_pendingBox;
    if (box < 1 || box > challenge::BoxCount) return;
    // Cleared before anything is paid: a second tap, or an ad finishing after a plain claim, finds
    // 0 and returns at the check above.
    m_pendingBox = 0;
    if (Node* popup = m_boxPopup.get())
        for (const char* name : {"ImgBtn_Claim", "ImgBtn_Claim3"})
            if (auto* button = dynamic_cast<ImageView*>(ui().seekNodeByName(popup, name))) button->setTouchEnabled(false);

    const Size win = Director::getInstance().getWinSize();
    const Vec2 start(win.width * 0.5f, win.height * 0.5f + GDataManager::getInstance().getOffset());
    // Boxes count from 1 and the table from 0. If the table gave 50 for a box, a plain claim would
    // pay 50 and one after an ad 150.
    const int coins = challenge::BoxCoins[box - 1] * multiplier;
    LocalDataManager& store = LocalDataManager::getInstance();
    // Read before the transaction, because afterwards the stored total already includes the
    // reward. The coin display is given this older figure along with the coins gained.
    const int coinsBefore = store.getCurUserData().Coin;
    // The coins and the note that the box is open land together or not at all.
    const bool paid = store.runTransaction([&] {
        // A failed insert ends the transaction before the coins are touched.
        if (!store.insertChallengeBoxRecord(m_year, m_shownMonth, box)) return false;
        UserData user = store.getCurUserData();
        user.Coin += coins;
        return store.updateUserData(user);
    });
    if (!paid) {
        // Nothing flies for coins that were not stored: the box waits in its pop-up to be claimed.
        m_pendingBox = box;
        // The buttons were switched off above, so they are switched on again to let the same box
        // be claimed once more.
        if (Node* popup = m_boxPopup.get())
            for (const char* name : {"ImgBtn_Claim", "ImgBtn_Claim3"})
                if (auto* button = dynamic_cast<ImageView*>(ui().seekNodeByName(popup, name))) button->setTouchEnabled(true);
        return;
    }
    WeakRef<ChallengeScene> self(this);
    CoinManager::getInstance().showStoredCoin(
        "challenge_img_coin.png", this, coins, start, find("Img_IconCoin"), ui().initText(m_root, "Text_Coin"),
        [self] {
            if (ChallengeScene* scene = self.get()) scene->onGetCoinActionDone();
        },
        coinsBefore);
    // Follows the committed transaction. If the app stops before these states are stored, the
    // database record is there and initMedalData puts the state right when the month is next
    // loaded.
    m_boxStates[box] = 1;
    storeBoxStates();
    if (ImageView* image = findImage(numbered("Img_Box", box))) {
        // The tap handler on this image still holds CanOpen until the bar is redrawn, so touches
        // are turned off while the coins fly.
        image->setTouchEnabled(false);
        setFrame(image, boxFrame(box, 1), false);
    }
}

void ChallengeScene::onGetCoinActionDone()
{
    if (Node* popup = m_boxPopup.get()) popup->removeFromParent();
    // Cleared so that onBoxClick accepts the next box; until then it turns every tap away.
    m_boxPopup = nullptr;
    showMedalProgress();
}

void ChallengeScene::onBoxTipClick(int box)
{
    if (box < 1 || box > challenge::BoxCount) return;
    // A reference into the member array, so the assignment at the end marks this box's tip as
    // playing. Each box has its own flag, and tips of different boxes can run side by side.
    bool& playing = m_tipPlaying[static_cast<size_t>(box - 1)];
    if (playing) return;
    const std::string clip = numbered("ShowBoxTip", box);
    Node* tip = find(numbered("Img_BoxTip", box));
    Node* value = find("Text_Value_" + std::to_string(box));
    // Leaves before the flag is set, since without a tip no animation would end and clear it.
    if (!tip) return;
    tip->setVisible(true);
    WeakRef<ChallengeScene> self(this);
    ui().playStudioAnimation(tip, LayoutFile, clip, false, [self, box] {
        if (ChallengeScene* scene = self.get()) scene->onBoxTipActionDone(box);
    });
    // The label runs the same clip as the tip but without a callback: the end of the tip's
    // animation alone frees the box for another tap.
    if (value) {
        value->setVisible(true);
        ui().playStudioAnimation(value, LayoutFile, clip, false, nullptr);
    }
    playing = true;
}

void ChallengeScene::onBoxTipActionDone(int box)
{
    if (box >= 1 && box <= challenge::BoxCount) m_tipPlaying[static_cast<size_t>(box - 1)] = false;
}

} // namespace melodrift
