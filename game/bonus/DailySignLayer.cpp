// The claim stores the day, its coins and the animal in one transaction before anything moves on
// screen; the coins that fly to the opening screen's counter only show what was stored.
#include "game/bonus/DailySignLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "game/core/AudioManager.h"
#include "game/core/JsonManager.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/ElementChoice.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <string>

namespace melodrift {

using engine::ImageView;
using engine::Node;
using engine::Ref;
using engine::TextureResType;

namespace {

// Builds a pop-up of seven day cards and pays the next one at most once per UTC day. initRes fills
// the cards from the stored record and starts the opening action, whose end sets the video button
// moving. A plain claim and a watched video both arrive at dailySign, with multiplier 1 or 2; it
// stores first and animates after. When the coins have landed or the animal has appeared, the
// layer closes by the same route as its close button. m_claimed stops further claims and m_closing
// further closes. initRes has to come before the methods that look for nodes under m_root.
constexpr const char* kPosition = "DailyRewards";

UIHelper& ui() { return UIHelper::getInstance(); }

bool isEnglish() { return LocalDataManager::getInstance().getCurUserData().LanguageId == 0; }

std::string localised(const char* key) { return JsonManager::getInstance().getMultyLanString(key); }

// "Day %d" with the day filled in; the text comes from a string file, so it is never a format.
std::string withNumber(std::string text, int number)
{
    // Only the first "%d" is replaced, so "Day %d" with 3 becomes "Day 3"; a text without the mark
    // comes back unchanged.
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

// The amount is part of the picture's name: 80 coins need "sign_img_reward_80.png". A new amount
// in SignRewards therefore needs a picture of that name too.
std::string rewardPicture(int coins) { return "sign_img_reward_" + std::to_string(coins) + ".png"; }

void logPosition(const char* event)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam("Position", kPosition)});
}

// A running count kept apart from SingCount: it does not go back to 0 after day 7. The analytics
// events send it plus one.
int signTotalCount() { return LocalDataManager::getInstance().getUserIntValue("sign_total_count", 0); }

void show(Node* root, const char* name, bool visible)
{
    // A layout without the named node is left as it is, so callers need not check first.
    if (Node* node = ui().seekNodeByName(root, name)) node->setVisible(visible);
}

// The day of the cycle the record says comes next, 0-based; a stored count outside the cycle
// starts it again rather than reading past the reward table.
int nextDayIndex(const UserData& user)
{
    // A stored 3 gives index 3, which is day 4; a stored 7 or -1 gives 0, which is day 1. Both the
    // cards and the claim use this result, so they agree on the day.
    return user.SingCount >= 0 && user.SingCount < DailySignLayer::CycleDays ? user.SingCount : 0;
}

} // namespace

DailySignLayer* DailySignLayer::createLayer(Node* coinTarget, engine::Text* coinLabel)
{
    auto* layer = new DailySignLayer();
    // The targets are in place before initialisation starts, and initData leaves them alone. They
    // are weak references, so the layer does not keep the opening screen's nodes alive.
    layer->m_coinTarget = coinTarget;
    layer->m_coinLabel = coinLabel;
    return createAndInit(layer);
}

void DailySignLayer::initData()
{
    m_root = nullptr;
    m_frame = nullptr;
    m_mask = nullptr;
    m_closeBtn = nullptr;
    m_adBtn = nullptr;
    m_signBtn = nullptr;
    m_closing = false;
    m_claimed = false;
}

void DailySignLayer::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    // Without a layout m_frame stays null, and closing then skips its animation and finishes at
    // once.
    if (!m_root) return;
    addChild(m_root);
    const bool english = isEnglish();
    if (!english) {
        if (engine::Text* title = ui().initText(m_root, "Text_FrameTitle")) title->setString(localised("sign_title"));
    } else {
        ui().initImageView(m_root, "Img_FrameTitle");
    }

    m_closeBtn = ui().initBtnImageView(
        m_root, "ImgBtn_Close", [this](Ref* sender) { onCloseBtnClick(sender); }, "popup_close.mp3");
    m_adBtn = ui().initBtnImageView(m_root, "ImgBtn_AD", [this](Ref* sender) { onAdBtnClick(sender); });
    m_signBtn = ui().initBtnImageView(m_root, "ImgBtn_Sign", [this](Ref* sender) { onSignBtnClick(sender); });
    // Both buttons carry a text caption and a picture caption; English uses the picture, other
    // languages the text.
    for (auto [button, key] : {std::pair{m_adBtn, "sign_text1"}, std::pair{m_signBtn, "sign_claim"}}) {
        if (!button) continue;
        if (!english) {
            if (engine::Text* caption = ui().initText(button, "Text_Title")) caption->setString(localised(key));
        } else {
            ui().initImageView(button, "Img_Title");
        }
    }
    logPosition("adv_btn_exposure");

    const UserData user = LocalDataManager::getInstance().getCurUserData();
    // This one number is both the count of days already claimed in this cycle and the 0-based
    // index of the next. With 3, cards 1 to 3 are ticked, card 4 is marked as today and cards 5
    // and 6 show gifts.
    const int signCount = nextDayIndex(user);
    // Days 1 to 6 share one look; day 7 is drawn apart because it may hold the animal.
    for (int day = 1; day < CycleDays; ++day) showDayItem(day, signCount);
    showLastDayItem(signCount, user.IsGetSignAnimal);

    m_frame = ui().seekNodeByName(m_root, "Node_Bg");
    if (m_frame) {
        // The frame starts at nothing so that the opening action can bring it up. The button's
        // animation waits for that action's callback.
        m_frame->setScale(0.f);
        m_frame->runAction(ShowPopupWindow(1.f, [this] { onBgImgShow(); }));
    }
    AudioManager::getInstance().playAudio("popup_open.mp3", false, -1);
}

void DailySignLayer::showDayTitle(Node* item, const std::string& text)
{
    if (!isEnglish()) {
        if (engine::Text* title = ui().initText(item, "Text_Title")) title->setString(text);
    } else {
        ui().initImageView(item, "Img_Title");
    }
}

void DailySignLayer::showDayItem(int day, int signCount)
{
    // The cast gives null for a missing node and also for one that is not an ImageView; either way
    // the card is skipped.
    auto* item = dynamic_cast<ImageView*>(ui().seekNodeByName(m_root, "Img_Item" + std::to_string(day)));
    if (!item) return;
    if (ImageView* value = ui().initImageView(item, "Img_Value"))
        ui().loadImageTexture(value, rewardPicture(SignRewards[static_cast<size_t>(day - 1)]), true, TextureResType::Plist);
    // day counts from 1 while signCount counts claimed days, so equality means claimed and
    // signCount + 1 is the next claim.
    if (day <= signCount) {
        for (const char* name : {"Img_Coin", "Img_Mask", "Img_Select"}) show(item, name, true);
        showDayTitle(item, withNumber(localised("sign_day"), day));
    } else if (day == signCount + 1) {
        show(item, "Img_Coin", true);
        ui().loadImageTexture(item, "sign_img_item_today_bg.png", false, TextureResType::Plist);
        if (!isEnglish()) {
            showDayTitle(item, localised("sign_today"));
        } else if (ImageView* title = ui().initImageView(item, "Img_Title")) {
            ui().loadImageTexture(title, "sign_img_today.png", true, TextureResType::Plist);
        }
    } else {
        show(item, "Img_Gift", true);
        // The amount's picture was loaded above whatever the card's state; a later day hides it
        // behind the gift.
        show(item, "Img_Value", false);
        showDayTitle(item, withNumber(localised("sign_day"), day));
    }
}

// Draws day 7 from two facts: whether it is the next claim, and whether the animal has been given.
// Until it is given the card shows the animal's icon; afterwards day 7 pays coins, 150 or 300 with
// the video.
void DailySignLayer::showLastDayItem(int signCount, bool animalAwarded)
{
    auto* item = dynamic_cast<ImageView*>(ui().seekNodeByName(m_root, "Img_Item" + std::to_string(CycleDays)));
    if (!item) return;
    showDayTitle(item, withNumber(localised("sign_day"), CycleDays));
    // The title picture sits beside the localised label; alone, in English, it is centred.
    if (Node* picture = ui().seekNodeByName(item, "Img_Title"); picture && isEnglish())
        picture->setPositionX(item->getContentSize().width / 2.f);
    show(item, "Img_Icon", !animalAwarded);
    // Six claimed days make day 7 the next claim. For a smaller count the card needs no today
    // marks, and the gift stands in for the icon once the animal has been given.
    if (signCount != CycleDays - 1) {
        show(item, "Img_Gift", animalAwarded);
        return;
    }
    // Today is day 7: marked like every other day's today, the English picture or the label.
    if (!isEnglish()) {
        // Replaces the "Day 7" text set at the top of this method.
        showDayTitle(item, localised("sign_today"));
        show(item, "Img_Title", false);
    } else if (ImageView* title = ui().initImageView(item, "Img_Title")) {
        ui().loadImageTexture(title, "sign_img_today.png", true, TextureResType::Plist);
    }
    ui().loadImageTexture(item, "sign_img_item_today_bg7.png", false, TextureResType::Plist);
    show(item, "Img_Coin", animalAwarded);
    // The video button is offered on day 7 only when coins are at stake.
    if (m_adBtn) m_adBtn->setVisible(animalAwarded);
    if (animalAwarded) {
        if (ImageView* value = ui().initImageView(item, "Img_Value"))
            ui().loadImageTexture(value, rewardPicture(SignRewards.back()), true, TextureResType::Plist);
    } else if (m_signBtn) {
        // The animal is not doubled: the claim stands alone.
        m_signBtn->setPositionX(0.f);
    }
}

void DailySignLayer::screenAdaptation()
{
    if (!m_root) return;
    m_mask = ui().scale9MaskImg(m_root, true);
    struct Piece {
        const char* name;
        engine::Size size; // a zero height keeps the picture's own
        bool fullHeightCaps;
    };
    for (const Piece& piece : {Piece{"Img_Bg1", {580.f, 840.f}, false}, Piece{"Img_Bg2", {565.f, 830.f}, false},
                               Piece{"Img_TitleBg", {395.f, 0.f}, true}}) {
        ImageView* image = ui().initImageView(m_root, piece.name);
        if (!image) continue;
        // Read before the picture is resized, since the insets below are measured on its own size.
        const engine::Size size = image->getContentSize();
        image->setScale9Enabled(true);
        // Leaves a 10-unit strip in the middle to stretch, so the borders keep their shape. A 60
        // by 40 picture gets (25, 15, 10, 10), or (25, 0, 10, 40) when the strip spans the full
        // height and only the width stretches.
        image->setCapInsets(piece.fullHeightCaps ? engine::Rect(size.width / 2.f - 5.f, 0.f, 10.f, size.height)
                                                 : engine::Rect(size.width / 2.f - 5.f, size.height / 2.f - 5.f, 10.f, 10.f));
        image->setContentSize({piece.size.width, piece.size.height > 0.f ? piece.size.height : size.height});
    }
}

void DailySignLayer::onEnterTransitionDidFinish()
{
    BaseLayer::onEnterTransitionDidFinish();
    SdkTools::getInstance().logFBParamsEvent("show_Daily", {FirebaseEventParam("Days", signTotalCount() + 1)});
}

void DailySignLayer::onBgImgShow()
{
    if (!m_adBtn) return;
    for (int i = 0; i < 3; ++i) {
        Node* star = ui().seekNodeByName(m_adBtn, "Img_AniStar" + std::to_string(i + 1));
        if (!star) continue;
        star->setVisible(true);
        star->setOpacity(0);
        // Clears whatever the star was running, so two blink actions never compete for its
        // opacity.
        star->stopAllActions();
        star->runAction(CommonStarBlinkAction(i));
    }
    m_adBtn->runAction(CommonAdBtnScaleAction());
}

void DailySignLayer::onSignBtnClick(Ref*)
{
    if (m_claimed) return;
    SdkTools::getInstance().logFBParamsEvent("click_Daily_Claim", {FirebaseEventParam("Days_num", signTotalCount() + 1)});
    dailySign(1);
}

void DailySignLayer::onAdBtnClick(Ref*)
{
    // After the claim a video would double nothing.
    if (m_claimed) return;
    logPosition("adv_btn_click");
    showRewardAdOrTip([this] { onRewardViewedCallback(); });
}

void DailySignLayer::onRewardViewedCallback()
{
    logPosition("adv_show_success");
    // The video only changes the multiplier; the day check and the storing are the same as for a
    // plain claim.
    dailySign(2);
}

void DailySignLayer::dailySign(int multiplier)
{
    LocalDataManager& local = LocalDataManager::getInstance();
    local.setUserIntValue("sign_total_count", signTotalCount() + 1);
    const int64_t now = PlatformFunc::getUnixTimeSecond();
    const UserData before = local.getCurUserData();
    // Whole days since the epoch are compared, not elapsed hours. A claim at second 86399 is day 0
    // and one at 86400 is day 1, so the second is allowed a second later. Seconds 86400 and 172799
    // are both day 1 and the later is refused, as is a clock set back to an earlier day.
    if (now / DaySeconds <= before.LastSignTime / DaySeconds) {
        showTipFrame(TipType::Dialog, localised("tip_text2"), localised("sign_signed"), nullptr);
        return;
    }

    const int day = nextDayIndex(before);
    // Index 2 with the video gives 2 * 80 = 160 coins.
    int coins = multiplier * SignRewards[static_cast<size_t>(day)];
    bool animal = false;
    const bool stored = local.runTransaction([&] {
        UserData user = local.getCurUserData();
        if (day == CycleDays - 1 && !user.IsGetSignAnimal) {
            // animal and coins are captured by reference, so the choice made in here also decides
            // what is shown afterwards.
            animal = true;
            coins = 0;
            user.IsGetSignAnimal = true;
            local.updateUserData(user);
            // Writes that fail inside these fail the whole claim; a list without the animal
            // still gives it, as the record names it.
            unlockElement(SignAnimalId, ElementTypeAnimal);
            selectElement(SignAnimalId, ElementTypeAnimal);
            // The record is written before the two element calls and read again after them, so
            // that the final write does not put back an older copy over anything they changed.
            user = local.getCurUserData();
            user.AnimalId = SignAnimalId;
        }
        // Index 5 moves on to 6, and index 6 wraps to 0 to start a new cycle.
        user.SingCount = day == CycleDays - 1 ? 0 : day + 1;
        user.LastSignTime = now;
        user.Coin += coins;
        local.updateUserData(user);
        return true;
    });
    // Nothing was stored, so nothing is shown as won; the player may try again.
    if (!stored) return;
    // A second tap while the coins fly is not a second claim.
    m_claimed = true;
    // Closing is left to the end of the animation, which calls onCloseBtnClick itself.
    for (ImageView* button : {m_closeBtn, m_signBtn, m_adBtn})
        if (button) button->setTouchEnabled(false);

    // Cards are named from 1, the day index counts from 0.
    const int claimed = day + 1;
    Node* item = ui().seekNodeByName(m_root, "Img_Item" + std::to_string(claimed));
    if (animal) {
        if (auto* icon = dynamic_cast<ImageView*>(ui().seekNodeByName(item, "Img_Icon"))) {
            ui().loadImageTexture(icon, "sign_img_animal.png", true, TextureResType::Plist);
            const float scale = engine::Director::getInstance().getContentScaleFactor();
            icon->setVisible(true);
            icon->setScale(0.f);
            // The icon overshoots, shrinks back and settles within one second, then the layer
            // closes. Sizes are multiplied by the content scale factor: at 2 they run 2.4, 1.6, 2.
            icon->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.25f, 1.2f * scale), engine::ScaleTo::create(0.5f, 0.8f * scale),
                engine::ScaleTo::create(0.25f, scale), engine::CallFunc::create([this] { onAnimalSpriteShow(); })));
        } else {
            // Without an icon there is no action to end, so the close is called directly.
            onAnimalSpriteShow();
        }
        return;
    }
    if (item) {
        show(item, "Img_Select", true);
        show(item, "Img_Mask", true);
    }
    engine::Vec2 start;
    // The card's position is relative to its parent, so the parent converts it to the world point
    // the coins start from.
    if (item && item->getParent()) start = item->getParent()->convertToWorldSpace(item->getPosition());
    // The stored balance already includes the prize, so the balance from before is passed as the
    // start of the count: 500 with 80 coins counts to 580.
    CoinManager::getInstance().showStoredCoin(
        "sign_img_coin.png", this, coins, start, m_coinTarget.get(), m_coinLabel.get(), [this] { onCloseBtnClick(nullptr); },
        before.Coin);
}

void DailySignLayer::onAnimalSpriteShow() { onCloseBtnClick(nullptr); }

void DailySignLayer::onCloseBtnClick(Ref*)
{
    // The coins' arrival closes the layer too; it goes once.
    if (m_closing) return;
    // Set before the closing action starts, so a call during it returns early.
    m_closing = true;
    if (!m_frame) {
        onCloseSignActionDone();
        return;
    }
    m_frame->runAction(ClosePopupWindow(1.f, [this] { onCloseSignActionDone(); }));
}

void DailySignLayer::onCloseSignActionDone()
{
    // Moved out and then cleared, because a moved-from function has no guaranteed state. The
    // callback thus runs once even if it leads back here.
    std::function<void()> callback = std::move(m_signCloseCallback);
    m_signCloseCallback = nullptr;
    // Held, as the callback may open the next pop-up and removing drops the last reference.
    engine::RefPtr<DailySignLayer> keep(this);
    if (callback) callback();
    removeFromParent();
}

} // namespace melodrift
