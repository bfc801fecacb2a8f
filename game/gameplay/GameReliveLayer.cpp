// The countdown waits while a payment is pending; either stage's pay button grants the relive,
// and only a second decline finishes the run.
#include "game/gameplay/GameReliveLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace melodrift {

namespace {

// Runs the relive offer as two stages of one layout and reports the outcome through the close
// callback. initRes settles whether a video or coins pay and wires one pay button and Cancel; the
// countdown is scheduled once the enter transition ends. When time runs out, or Cancel empties the
// clock, a short shrink leads to onCancelBtnClick, which opens the confirm stage, where another
// cancel closes with true. A payment by either means goes through onRewardAdViewCallback and
// closes with false. m_pending freezes only the clock, and m_remaining tells a cancel during the
// countdown from one after it.
constexpr char kLayout[] = "GameRelive.csb";
// The same key must be used to schedule and to unschedule, or the countdown would not stop.
constexpr char kCountKey[] = "GameReliveLayer.onCountingDown";
constexpr int kPrices[] = {30, 45, 60};

// Shared by all layers, so the static getters answer without an instance. initRes replaces the
// type that createLayer puts here.
ReliveType s_type = ReliveTypeCoin;
int s_percent = 1;

// A null root gives null, so searches can be chained through a stage or button the layout lacks.
engine::Node* seek(engine::Node* root, const char* name) { return root ? engine::seekNodeByName(root, name) : nullptr; }

// Tries an atlas label first, then a plain text label, so callers need not know which one the
// layout uses. If neither is there, nothing is written.
void setText(engine::Node* root, const char* name, const std::string& text)
{
    if (auto* atlas = dynamic_cast<engine::TextAtlas*>(seek(root, name))) atlas->setString(text);
    else if (engine::Text* label = root ? UIHelper::getInstance().initText(root, name) : nullptr) label->setString(text);
}

// A ring drawn as a radial timer from a frame, centred in its holder; null without the frame.
engine::ProgressTimer* addRing(engine::Node* holder, const char* frame, bool reverse, float percent)
{
    // Checked before the ring is made, so a missing picture gives no ring at all; onCountingDown
    // tests for that.
    if (!holder || !engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame)) return nullptr;
    engine::ProgressTimer* ring = engine::ProgressTimer::create(frame, engine::TextureResType::Plist);
    if (!ring) return nullptr;
    ring->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ring->setScale(engine::Director::getInstance().getContentScaleFactor());
    ring->setReverseDirection(reverse);
    ring->setPercentage(percent);
    const engine::Size size = holder->getContentSize();
    ring->setPosition(size.width * 0.5f, size.height * 0.5f);
    holder->addChild(ring);
    return ring;
}

void show(engine::Node* root, const char* name, bool visible)
{
    if (engine::Node* node = seek(root, name)) node->setVisible(visible);
}

// Language id 0 shows the Node_EN nodes; other ids show Node_Other, whose captions are filled in
// from the string table.
bool usesLabels() { return LocalDataManager::getInstance().getCurUserData().LanguageId != 0; }

std::string lan(const char* key) { return JsonManager::getInstance().getMultyLanString(key); }

} // namespace

ReliveType GameReliveLayer::getReliveType() { return s_type; }

int GameReliveLayer::getRelivePercent() { return s_percent; }

// The clamp keeps the index inside the table: counts 0, 1 and 2 cost 30, 45 and 60, and a count of
// 4 still costs 60.
int GameReliveLayer::relivePrice() { return kPrices[std::clamp(GameManager::getInstance().getReliveCount(), 0, 2)]; }

GameReliveLayer* GameReliveLayer::createLayer(ReliveType type, int percent)
{
    s_type = type;
    // Values below 2, zero and negatives included, become 1, so the progress number and ring do
    // not start empty.
    s_percent = percent < 2 ? 1 : percent;
    return createAndInit(new GameReliveLayer());
}

void GameReliveLayer::initData()
{
    m_pending = false;
    m_remaining = 5.f;
    // Starts level with m_remaining, so the first tick sound comes after a whole second and not at
    // once.
    m_lastShown = 5.f;
}

void GameReliveLayer::initRes()
{
    setContentSize(engine::Director::getInstance().getWinSize());
    m_root = UIHelper::getInstance().getUIRootNode(kLayout);
    // An empty node stands in for a missing layout, so the searches below find nothing instead of
    // starting from null.
    if (!m_root) m_root = engine::Node::create();
    addChild(m_root);
    m_firstStage = seek(m_root, "Node_Relive");
    m_confirmStage = seek(m_root, "Node_Confirm");
    if (m_confirmStage) m_confirmStage->setVisible(false);
    const bool labels = usesLabels();
    if (m_firstStage) {
        show(m_firstStage, "Node_Other", labels);
        show(m_firstStage, "Node_EN", !labels);
        // The search starts from this stage's own Node_Other because the confirm stage has a
        // Text_Title too.
        if (labels) setText(seek(m_firstStage, "Node_Other"), "Text_Title", lan("relive_text1"));
    }
    if (m_confirmStage) {
        show(m_confirmStage, "Node_Other", labels);
        show(m_confirmStage, "Node_EN", !labels);
        if (labels) {
            engine::Node* other = seek(m_confirmStage, "Node_Other");
            setText(other, "Text_Title", lan("relive_text2"));
            setText(other, "Text_SubTitle", lan("relive_text3"));
        }
    }

    const int count = GameManager::getInstance().getReliveCount();
    const bool video = SdkTools::getInstance().isRewardAdLoaded();
    show(m_root, "Img_Symble", false);
    // In the tutorial the relive is free through the coin button, unless one was already used and
    // a video is loaded: count 0 is free, count 1 with a video asks for the video, count 1 without
    // one is free again. Outside the tutorial a loaded video comes first, and coins at relivePrice
    // are the fallback.
    if (GDataManager::getInstance().getIsNovice()) {
        s_type = count >= 1 && video ? ReliveTypeVideo : ReliveTypeCoin;
        setText(m_root, "Text_Value", s_type == ReliveTypeVideo ? std::string() : lan("relive_free"));
        // A word in place of a number: it takes the whole button, the coin symbol's place too.
        engine::Node* button = seek(m_root, "ImgBtn_Coin");
        // A value found here proves that button is not null, since seek returns null for a null
        // root.
        if (engine::Node* value = seek(button, "Text_Value")) {
            const engine::Size room = button->getContentSize();
            value->setContentSize({room.width - 60.f, value->getContentSize().height});
            value->setPosition(room.width / 2.f, value->getPosition().y);
        }
    } else {
        s_type = video ? ReliveTypeVideo : ReliveTypeCoin;
        char price[16];
        std::snprintf(price, sizeof price, "%d", relivePrice());
        setText(m_root, "Text_Value", price);
        show(m_root, "Img_Symble", true);
    }

    // Both pay buttons start hidden and only the chosen one is shown again, whatever the layout
    // had visible.
    show(m_root, "ImgBtn_AD", false);
    show(m_root, "ImgBtn_Coin", false);
    engine::Node* pay = nullptr;
    if (s_type == ReliveTypeVideo) {
        SdkTools::getInstance().logFBParamsEvent("adv_btn_exposure", {{"Position", "ReviveCountdown"}});
        pay = UIHelper::getInstance().initBtnImageView(m_root, "ImgBtn_AD", [this](engine::Ref*) { onVideoBtnClick(); });
        show(pay, "Node_Other", labels);
        show(pay, "Node_EN", !labels);
        if (labels) setText(pay, "Text_BtnTitle", lan("relive_continue"));
    } else if (s_type == ReliveTypeCoin) {
        pay = UIHelper::getInstance().initBtnImageView(m_root, "ImgBtn_Coin", [this](engine::Ref*) { onCoinBtnClick(); });
    } else {
        engine::logWarning("Vantor error relive type: %d", static_cast<int>(s_type));
    }
    if (pay) {
        pay->setVisible(true);
        pay->runAction(ReliveAdBtnAction(pay->getScale()));
    }

    m_timeLabel = seek(m_root, "AtlasLabel_Time");
    setText(m_root, "AtlasLabel_Time", "5");
    m_timeRing = addRing(seek(m_root, "Img_TimeProgress"), "relive_img_time_progress.png", true, 100.f);
    UIHelper::getInstance().initBtnImageView(
        m_root, "ImgBtn_Cancel", [this](engine::Ref*) { onCancelBtnClick(); }, "");
}

void GameReliveLayer::screenAdaptation()
{
    // The dimming mask covers the whole window and keeps touches off the field below.
    UIHelper::getInstance().scale9MaskImg(m_root, true);
}

void GameReliveLayer::onEnterTransitionDidFinish()
{
    BaseLayer::onEnterTransitionDidFinish();
    SdkTools& sdk = SdkTools::getInstance();
    const SongDataManager& songs = SongDataManager::getInstance();
    char percent[32];
    // Logged as a fraction with one decimal: a stored 57 becomes 0.57 and is sent as "0.6".
    std::snprintf(percent, sizeof percent, "%.1f", static_cast<double>(s_percent) / 100.0);
    sdk.logFBParamsEvent("show_Revive", {{"Song_id", songs.getSongDataByIndex(songs.getCurSongIdx() - 1).SongId},
                                         {"Times", GameManager::getInstance().getReliveCount() + 1},
                                         {"percent", std::string(percent)}});
    // Scheduled only now, so the enter transition does not eat into the five seconds.
    schedule([this](float dt) { onCountingDown(dt); }, kCountKey);
    if (sdk.isBannerAdLoaded()) {
        sdk.setBannerAdVisible(true);
        sdk.logFBParamsEvent("banner_show_success", {{"Position", "ReviveCountdown"}});
    } else {
        sdk.setBannerAdVisible(false);
    }
}

// The confirm node's visibility is the only record of the stage; hiding or showing it elsewhere
// would change what Cancel does.
bool GameReliveLayer::isConfirmStage() const { return m_confirmStage && m_confirmStage->isVisible(); }

// The same pay button serves both stages, so the log position is worked out from the stage at the
// moment of the click.
const char* GameReliveLayer::position() const { return isConfirmStage() ? "ReviveStatic" : "ReviveCountdown"; }

void GameReliveLayer::stopCountDown() { unschedule(kCountKey); }

void GameReliveLayer::onCountingDown(float dt)
{
    // The schedule keeps running while a payment is pending, but no time is taken off, so the
    // clock goes on from the same value afterwards.
    if (m_pending) return;
    m_remaining -= dt;
    // This also catches a Cancel press, which sets the time to 0 and leaves the ending to the next
    // tick.
    if (m_remaining <= 0.f) {
        // Stopped first, so the closing animation and its callback start once and not on each
        // later frame.
        stopCountDown();
        if (engine::Node* circle = seek(m_root, "Img_Circle")) circle->runAction(engine::ScaleTo::create(0.2f, 0.8f));
        engine::Node* ring = seek(m_root, "Img_TimeProgress");
        auto done = engine::CallFunc::create([this] { onCountDownActionDone(); });
        // Without the ring a delay of the same 0.2 seconds takes its place, so the confirm stage
        // opens at the same moment.
        if (ring) ring->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.8f), done));
        else runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), done));
        return;
    }
    char text[16];
    // Rounded up: 4.2 seconds left shows 5 and 0.3 shows 1, so 0 is not shown while time remains.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::ceil(m_remaining)));
    setText(m_root, "AtlasLabel_Time", text);
    if (m_timeRing) m_timeRing->setPercentage(m_remaining * 100.f / 5.f);
    // Sounds and pulses about once a second. The last value is stored as it was, not rounded:
    // after a pulse at 3.98 the next one waits for 2.98 or less.
    if (std::fabs(m_lastShown - m_remaining) >= 1.f) {
        AudioManager::getInstance().playAudio("time_count_down.mp3", false, -1);
        if (m_timeLabel) {
            // The old pulse is dropped and the scale reset first, so pulses do not build on a
            // half-grown label.
            m_timeLabel->stopAllActions();
            m_timeLabel->setScale(1.f);
            m_timeLabel->runAction(CommonZoomAction(1.f));
        }
        m_lastShown = m_remaining;
    }
}

void GameReliveLayer::onCountDownActionDone()
{
    if (engine::Node* circle = seek(m_root, "Img_Circle")) circle->setScale(1.f);
    // The time is at or below zero by now, so this passes the countdown check there and opens the
    // confirm stage.
    onCancelBtnClick();
}

void GameReliveLayer::onCoinBtnClick()
{
    // Set before the coins are taken, so the clock cannot run out while the payment is settled.
    m_pending = true;
    SdkTools::getInstance().logFBParamsEvent("Coin_btn_revive", {{"Position", position()}});
    int price = relivePrice();
    // Matches the offer made in initRes: a novice pays 0 at count 0 or when no video is loaded,
    // and the table price otherwise.
    if (GDataManager::getInstance().getIsNovice())
        price = GameManager::getInstance().getReliveCount() >= 1 && SdkTools::getInstance().isRewardAdLoaded() ? price : 0;
    // Coins paid take the same way out as a watched video, so the relive is counted in one place.
    if (CoinManager::getInstance().coinCost(price)) {
        onRewardAdViewCallback();
        return;
    }
    // The tip never calls back: the countdown stays frozen and the player goes on with Cancel.
    engine::RefPtr<GameReliveLayer> self(this);
    showTipFrame(TipType::Toast, lan("tip_text3"), "", [self] { self->onTipCloseBtnClick(); });
}

void GameReliveLayer::onVideoBtnClick()
{
    SdkTools& sdk = SdkTools::getInstance();
    sdk.logFBParamsEvent("adv_btn_click", {{"Position", position()}});
    // A cancelled video leaves none loaded until the next one arrives: say so, as every other
    // video button does, and the countdown goes on.
    if (!sdk.isRewardAdLoaded()) {
        showTipFrame(TipType::Toast, lan("tip_text1"), "", nullptr);
        return;
    }
    // Set only once a video is known to be loaded; the early return above leaves the clock
    // running.
    m_pending = true;
    // A strong reference: the layer stays alive for as long as the ad callbacks are held, even if
    // it has left the scene.
    engine::RefPtr<GameReliveLayer> self(this);
    sdk.showRewardAd([self] { self->onRewardAdViewCallback(); }, [self] { self->onRewardAdCancelCallback(); });
}

// Nothing has to be scheduled again, as onCountingDown was only returning early.
void GameReliveLayer::onRewardAdCancelCallback() { m_pending = false; }

void GameReliveLayer::onTipCloseBtnClick() { m_pending = false; }

void GameReliveLayer::onRewardAdViewCallback()
{
    // Logged before close, and the count is raised before it too, so the callback already sees the
    // new count. After a first relive the next price is therefore 45 instead of 30.
    SdkTools::getInstance().logFBParamsEvent("adv_show_success", {{"Position", position()}});
    GameManager& game = GameManager::getInstance();
    game.setReliveCount(game.getReliveCount() + 1);
    close(false);
}

// Passes true to end the run and false to go on with it. The layer only hides itself here; taking
// it out of the scene is left to the callback's owner.
void GameReliveLayer::close(bool finish)
{
    stopCountDown();
    setVisible(false);
    // Hidden, it must not keep taking touches from the field.
    for (engine::Node* name :
         {seek(m_root, "Img_Mask"), seek(m_root, "ImgBtn_AD"), seek(m_root, "ImgBtn_Coin"), seek(m_root, "ImgBtn_Cancel")}) {
        if (auto* widget = dynamic_cast<engine::Widget*>(name)) widget->setTouchEnabled(false);
    }
    // The callback is moved out and cleared, so a second close reports nothing. It is called last
    // because it may remove this layer, and no member is touched after it.
    CloseCallback callback = std::move(m_closeCallback);
    m_closeCallback = nullptr;
    if (callback) callback(finish);
}

void GameReliveLayer::onCancelBtnClick()
{
    // During the countdown a press only empties the clock; the next tick then plays the shrink and
    // comes back here. If a payment is pending, that tick waits until m_pending is cleared.
    if (m_remaining > 0.f) {
        m_remaining = 0.f;
        return;
    }
    SdkTools& sdk = SdkTools::getInstance();
    // Must be tested before the code below makes the confirm node visible, or the first decline
    // would already finish the run.
    if (isConfirmStage()) {
        sdk.logFBNullParamEvent("click_revive_close");
        sdk.logFBParamsEvent("adi_show_success", {{"previousa_actions", "RefuseReward"}});
        AudioManager::getInstance().playAudio("default_click.mp3", false, -1);
        GDataManager::getInstance().setBtnClickEnable(false);
        close(true);
        return;
    }
    if (s_type == ReliveTypeVideo) sdk.logFBParamsEvent("adv_btn_exposure", {{"Position", "ReviveStatic"}});
    AudioManager::getInstance().playAudio("relive_confirm.mp3", false, -1);
    if (m_confirmStage) m_confirmStage->setVisible(true);
    if (m_firstStage) m_firstStage->setVisible(false);
    if (sdk.isBannerAdLoaded()) sdk.logFBParamsEvent("banner_show_success", {{"Position", "ReviveStatic"}});
    // A second press can arrive before the tick that ends the countdown, so the schedule is
    // stopped here as well.
    stopCountDown();

    char percent[16];
    std::snprintf(percent, sizeof percent, "%d", s_percent);
    setText(m_root, "AtlasLabel_Progress", percent);
    engine::Node* label = seek(m_root, "AtlasLabel_Progress");
    engine::Node* sign = seek(m_root, "Img_Percent");
    engine::Node* panel = seek(m_root, "Panel_Container");
    // The panel is made exactly as wide as the number and the sign together. With a scaled label
    // width of 40 and a sign of 30, the panel is 70 wide and the sign starts at 40, so a longer
    // number pushes the sign along.
    if (label && sign && panel) {
        const float labelWidth = label->getContentSize().width * label->getScaleX();
        panel->setContentSize(
            engine::Size(labelWidth + sign->getContentSize().width * sign->getScaleX(), panel->getContentSize().height));
        panel->setPositionX(0.f);
        label->setPositionX(0.f);
        sign->setPositionX(labelWidth);
    }
    // Added only when the confirm stage opens, filled to the same percentage as the number.
    addRing(seek(m_root, "Img_SongProgress"), "relive_img_song_progress.png", false, static_cast<float>(s_percent));
}

} // namespace melodrift
