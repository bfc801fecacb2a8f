// The result screen: what a finished or failed run pays, the ways on, and the songs offered
// next. Ad callbacks hold the scene weakly, as the screen may be gone when the ad reports back.
#include "game/gameplay/GameRewardScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helpers.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/core/RunResult.h"
#include "game/gameplay/TimingResultPanel.h"
#include "game/localisation/RateLayer.h"
#include "game/menus/PracticeSetupLayer.h"
#include "game/menus/StarUnlockLayer.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/SongStart.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cstdio>

namespace melodrift {

using namespace engine;

namespace {

// Kept from createScene until the scene reads them.
float s_starDelay = 0.f;
// True only between a createScene that asks for a repeated showing and the initData that reads it,
// so a later plain create() counts as a first visit.
bool s_watched = false;

// These keys are used to schedule, to unschedule and, for the light, to ask whether it still runs,
// so each must stay the same in all places.
constexpr const char* UpdateScoreKey = "updateScore";
constexpr const char* UpdateLightKey = "updateLight";

// Language id 0 uses the ready-made English nodes; other ids use text labels filled from the
// string table.
bool isEnglish() { return LocalDataManager::getInstance().getCurUserData().LanguageId == 0; }

void logPosition(const char* event, const char* position)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam("Position", position)});
}

void logSongId(const char* event, int songId)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam("Song_id", songId)});
}

// The reward's own entry supplies both the parameter name and the value, so one call serves
// rewards of different kinds.
void logReward(const char* event, int rewardIndex)
{
    const RunResult::OneTimeReward& reward = RunResult::oneTimeReward(rewardIndex);
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam(reward.param, reward.eId)});
}

std::string localised(const char* key) { return JsonManager::getInstance().getMultyLanString(key); }

// Picks count songs at random from pool into list, skipping those skip() refuses.
template <typename Skip> void pickSongs(std::vector<SongData>& list, std::vector<SongData> pool, size_t count, Skip skip)
{
    // The pool is a copy, so erasing from it leaves the caller's list alone. A song leaves the
    // pool whether it was taken or refused, so none is picked twice and the loop ends even if skip
    // refuses them all. Songs already in the list count towards count.
    while (list.size() < count && !pool.empty()) {
        const size_t i = static_cast<size_t>(RandomValue(static_cast<int>(pool.size()), 0));
        if (!skip(pool[i])) list.push_back(pool[i]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace

// create() takes no arguments, so both values wait in file-wide variables: initData reads the
// watched flag, and onEnterTransitionDidFinish reads the delay.
GameRewardScene* GameRewardScene::createScene(float starDelay, bool watched)
{
    s_starDelay = starDelay;
    s_watched = watched;
    return create();
}

GameRewardScene* GameRewardScene::create() { return createAndInit(new GameRewardScene()); }

Node* GameRewardScene::find(const std::string& name) const { return UIHelper::getInstance().seekNodeByName(m_root, name); }

// Fills the scene's data from one of two sources: the current game state for a repeated showing,
// or the stored result of the run for a first one. Only the first visit sets a reward and
// star-unlocked songs, as onTabBtnEnterCallback returns before using them on a repeated one.
void GameRewardScene::initData()
{
    m_watched = s_watched;
    s_watched = false;
    if (m_watched) {
        // Stored and paid on the first visit: shown again as the run left it.
        GameManager& game = GameManager::getInstance();
        SongDataManager& songs = SongDataManager::getInstance();
        m_coinNum = std::max(game.getCoinNum(), 1);
        // The current index is one past the played song: with index 4 the played song is at 3, and
        // initRes takes the one at 4 as the next.
        m_playedSong = songs.getSongDataByIndex(songs.getCurSongIdx() - 1);
        // The larger of the record and this run is taken, so the screen does not show a best below
        // what the run itself reached.
        m_playedSong.BestStarNum = std::max(m_playedSong.BestStarNum, game.getStarNum());
        m_playedSong.BestScore = std::max(m_playedSong.BestScore, game.getGameScore());
    } else {
        // The play scene stored the run when it ended; this screen shows what that gave.
        const StoredRun run = RunResult::take(RunKind::Song);
        m_coinNum = run.coins;
        m_playedSong = run.playedSong;
        m_starUnlockSongs = run.starUnlockSongs;
        // A negative index means that no one-time reward was given; onTabBtnEnterCallback tests
        // for that.
        m_rewardIndex = run.rewardIndex;
    }

    m_curScore = 0;
    m_pendingScene = nullptr;
    m_bubbleTime = 0.f;
    m_tableView = nullptr;
    // Must come after m_playedSong is set, because its id is compared with the picked songs.
    initRecommendSongs();
}

void GameRewardScene::initRecommendSongs()
{
    m_recommendSongs.clear();
    const SongDataManager& songs = SongDataManager::getInstance();
    // Songs that stars unlock are earned, never offered.
    pickSongs(m_recommendSongs, songs.getLockedSongList(), RecommendCount,
              [](const SongData& song) { return song.UnlockType == SongUnlockStars; });
    // Only tops the list up: pickSongs stops at RecommendCount in total, so with three locked
    // songs already picked, unlocked ones fill just the places left. Locked songs thus come first.
    pickSongs(m_recommendSongs, songs.getUnlockSongList(), RecommendCount, [](const SongData&) { return false; });
    // The song just played shows its new best.
    for (SongData& song : m_recommendSongs)
        if (song.SongId == m_playedSong.SongId) song = m_playedSong;
}

void GameRewardScene::initRes()
{
    UIHelper& ui = UIHelper::getInstance();
    m_root = ui.getUIRootNode(LayoutFile);
    // Without a layout the members set below stay as they are and the scene has no controls.
    if (!m_root) return;
    addChild(m_root);
    const int curSongIdx = SongDataManager::getInstance().getCurSongIdx();

    if (Text* name = ui.initText(m_root, "Text_SongName"))
        name->setString(curSongIdx == 0 ? PlatformFunc::getFirstSongName() : m_playedSong.SongName);
    m_scoreLabel = dynamic_cast<TextAtlas*>(find("AtlasLabel_Score"));
    // Starts at zero; updateScore counts it up after the transition.
    if (m_scoreLabel) m_scoreLabel->setString("0");
    // The run's timing under the score, when it has enough taps to tell.
    if (Node* top = find("Node_Top")) {
        if (TimingResultPanel* timing = TimingResultPanel::create(GameManager::getInstance().getRunTiming())) {
            timing->setPosition(TimingLinePosition);
            top->addChild(timing);
        }
    }
    m_coinLabel = dynamic_cast<Text*>(find("Text_Coin"));
    if (m_coinLabel) {
        m_coinLabel->setLocalZOrder(2);
        m_coinLabel->setString(std::to_string(m_coinNum));
    }

    m_adDoubleBtn = ui.initBtnImageView(m_root, "ImgBtn_AdDouble", [this](Ref* sender) { onDoubleCoinAdBtnClick(sender); });
    logPosition("adv_btn_exposure", "SettlementendReward");
    if (m_adDoubleBtn) {
        // The index goes into the blink action so that each star can have its own timing; all
        // start unseen.
        for (int i = 0; i < 3; ++i) {
            Node* star = ui.seekNodeByName(m_adDoubleBtn, "Img_AniStar" + std::to_string(i + 1));
            if (!star) continue;
            star->setOpacity(0);
            star->runAction(CommonStarBlinkAction(i));
        }
        m_adDoubleBtn->runAction(CommonAdBtnScaleAction());
    }

    m_homeBtn = ui.initBtnImageView(m_root, "ImgBtn_Home", [this](Ref* sender) { onHomeBtnClick(sender); });

    // The song at the current index is the one after the played song. An id below 1 marks an index
    // the catalogue does not hold.
    SongData next = SongDataManager::getInstance().getSongDataByIndex(curSongIdx);
    // Past the end of the catalogue the first song comes next.
    if (next.SongId < 1) next = SongDataManager::getInstance().getSongDataByIndex(0);
    // The handler keeps its own copy of next, since this local is gone by the time of a click.
    m_nextBtn = ui.initBtnImageView(m_root, "ImgBtn_Next", [this, next](Ref* sender) { onNextBtnClick(sender, next); });
    // Remembered for showTexts, which runs again after a language change and needs the same choice
    // of caption nodes.
    m_nextUnlocked = next.IsUnlock;
    if (m_nextBtn)
        ui.loadImageTexture(m_nextBtn, "reward_btn_next" + std::to_string(next.IsUnlock ? 1 : 0) + ".png", true,
                            TextureResType::Plist);
    if (!next.IsUnlock) logPosition("adv_btn_exposure", "SettlementendNext");

    m_replayBtn = ui.initBtnImageView(m_root, "ImgBtn_Replay", [this](Ref* sender) { onReplayBtnClick(sender); });
    // Paid on the first visit: neither shown nor offered again.
    if (m_watched) {
        if (Node* coins = find("Node_CoinRow")) coins->setVisible(false);
        if (m_adDoubleBtn) m_adDoubleBtn->setTouchEnabled(false);
    }
    initWatchAgainBtn();
    m_practiceBtn = ui.initBtnImageView(m_root, "ImgBtn_Practice", [this](Ref* sender) { onPracticeBtnClick(sender); });
    // Not during the first-run tutorial, nor for a song the catalogue does not hold.
    if (m_practiceBtn && (GDataManager::getInstance().getIsNovice() || m_playedSong.SongId <= 0)) {
        m_practiceBtn->setVisible(false);
        // Clearing the pointer also takes the button out of tabButtons, so it is neither brought
        // in nor switched on later.
        m_practiceBtn = nullptr;
    }
    // Runs after all the buttons above are made. They start shrunken and deaf to touches;
    // onBestEnterCallback brings them in and onTabBtnEnterCallback switches touches on.
    for (ImageView* button : tabButtons()) {
        button->setScale(0.f);
        button->setTouchEnabled(false);
    }

    showTexts();

    // Pictures missing from the layout are left out, so the list may be shorter than five or
    // empty; updateLight copes with both.
    m_bubbles.clear();
    for (int i = 1; i <= 5; ++i)
        if (auto* bubble = dynamic_cast<ImageView*>(find("Img_Bubble" + std::to_string(i)))) m_bubbles.push_back(bubble);
}

// Lists the buttons that exist, in the order they are brought in. The last one matters:
// onBestEnterCallback hangs the follow-up step on it.
std::vector<ImageView*> GameRewardScene::tabButtons() const
{
    std::vector<ImageView*> buttons;
    for (ImageView* button : {m_homeBtn, m_nextBtn, m_practiceBtn, m_replayBtn, m_watchAgainBtn})
        if (button) buttons.push_back(button);
    return buttons;
}

// Starts everything that moves once the screen is fully in: the score count, the stars, the sound,
// the song list and the bubbles. The score count then leads on to the buttons and the pop-ups.
void GameRewardScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    AudioManager& audio = AudioManager::getInstance();
    // Loaded ahead for showGetReward, which may play it later on this screen.
    audio.preloadAudio("reward.mp3");
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas/main.plist");

    const GameManager& game = GameManager::getInstance();
    SdkTools& sdk = SdkTools::getInstance();
    GDataManager& session = GDataManager::getInstance();
    // A repeated showing must neither log the settlement again nor move the tutorial on a second
    // time.
    if (!m_watched) {
        char percent[16];
        // A fraction with one decimal, as in the relive log: 87 percent is sent as "0.9".
        std::snprintf(percent, sizeof percent, "%.1f", std::max(game.getCurPercent(), 1) / 100.0);
        sdk.logFBParamsEvent("show_Settlement",
                             {FirebaseEventParam("Song_id", m_playedSong.SongId), FirebaseEventParam("Coin_num", m_coinNum),
                              FirebaseEventParam("percent", std::string(percent)),
                              FirebaseEventParam("Stars", game.getStarNum())});
        if (session.getIsNovice()) LocalDataManager::getInstance().updateNoviceStep();
    }
    session.setCheckSign(true);

    const bool banner = sdk.isBannerAdLoaded();
    sdk.setBannerAdVisible(banner);
    if (banner) logPosition("banner_show_success", "Settlementend");

    schedule([this](float dt) { updateScore(dt); }, UpdateScoreKey);
    scheduleOnce([this](float dt) { showGetStar(dt); }, s_starDelay, "showGetStar");

    const int stars = game.getStarNum();
    // Two stars play "game_star2.mp3"; a run without stars plays the game-over sound.
    audio.playAudio(stars > 0 ? "game_star" + std::to_string(stars) + ".mp3" : "game_over.mp3", false, -1);

    // Built on the first entry only. Doing it again would add a second table and shift the two
    // nodes by the banner's height once more.
    if (!m_tableView) {
        createTableView();
        const float bannerHeight = banner ? sdk.getBannerAdHeight() : 0.f;
        if (Node* bottom = find("Node_Bottom")) bottom->setPositionY(bottom->getPositionY() + bannerHeight);
        if (Node* particles = find("Particle_Coin")) particles->setPositionY(particles->getPositionY() - bannerHeight);
    }
    schedule([this](float dt) { updateLight(dt); }, UpdateLightKey);
}

void GameRewardScene::onExitTransitionDidStart()
{
    BaseScene::onExitTransitionDidStart();
    // Clears the flag that initCellItem sets, so the next result screen logs its locked-song
    // button again.
    GDataManager::getInstance().setShowRewardBtn(false);
}

// Counts the shown score up to the run's score, several points a frame, and then brings in the
// buttons. Nothing else starts them, so the rest of the screen waits for this count.
void GameRewardScene::updateScore(float)
{
    const int target = GameManager::getInstance().getGameScore();
    for (int i = 0; i < ScoreStepsPerFrame; ++i) {
        // Compares the value already on the label and then moves on. For a score of 2 the label
        // shows 1, then 2, and the third step finds 2 reached and ends. For a score of 0 the first
        // step ends and the label keeps its "0".
        const int shown = m_curScore++;
        if (shown >= target) {
            // Stopped before the callback, so the buttons are brought in once.
            unschedule(UpdateScoreKey);
            if (m_scoreLabel) m_scoreLabel->stopAllActions();
            onBestEnterCallback();
            return;
        }
        if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_curScore));
    }
}

void GameRewardScene::showGetStar(float)
{
    const int stars = GameManager::getInstance().getStarNum();
    // Plays the animation for each star earned: with two stars, Node_Star1 and Node_Star2 light up
    // and Node_Star3 stays as it is.
    for (int i = 1; i <= 3; ++i)
        if (stars >= i)
            UIHelper::getInstance().playStudioAnimation(find("Node_Star" + std::to_string(i)), LayoutFile, "RewardStars", false,
                                                        nullptr);
    // The particles are kept for a full three stars and wait StarParticleDelay, so that the stars
    // show first.
    if (stars >= 3) scheduleOnce([this](float dt) { delayStarParticle(dt); }, StarParticleDelay, "delayStarParticle");
}

void GameRewardScene::delayStarParticle(float)
{
    if (AccessibilitySettings::getReducedMotion()) return;
    if (auto* particles = dynamic_cast<ParticleSystem*>(find("Particle_Coin"))) {
        particles->setVisible(true);
        particles->resetSystem();
    }
}

// Does two jobs each frame: it carries out a scene change left by setPendingScene, and it sends up
// a bubble now and then.
void GameRewardScene::updateLight(float dt)
{
    // Comes before the reduced-motion check, or a player with that setting on could not leave the
    // screen.
    if (m_pendingScene) {
        unschedule(UpdateLightKey);
        // The local reference keeps the new scene alive after the member is cleared and until the
        // director has taken it.
        RefPtr<Scene> next = std::move(m_pendingScene);
        m_pendingScene = nullptr;
        Director::getInstance().replaceScene(next.get());
        // Returns at once, as this scene may be on its way out after the replacement.
        return;
    }
    // Drifting bubbles are motion: none while it is reduced.
    if (AccessibilitySettings::getReducedMotion()) return;
    m_bubbleTime += dt;
    if (m_bubbleTime < BubbleInterval) return;
    m_bubbleTime = 0.f;
    // An opacity of 0 marks a free bubble. The fade below ends at 0, so a bubble becomes free
    // again by itself; if all are in the air, this turn is skipped.
    auto idle = std::find_if(m_bubbles.begin(), m_bubbles.end(), [](ImageView* b) { return b->getOpacity() == 0; });
    if (idle == m_bubbles.end()) return;
    ImageView* bubble = *idle;
    const Size win = Director::getInstance().getWinSize();
    bubble->stopAllActions();
    bubble->setOpacity(0);
    bubble->setPosition(
        static_cast<float>(RandomValue(static_cast<int>(win.width * 0.8f), static_cast<int>(win.width * 0.1f))),
        static_cast<float>(RandomValue(static_cast<int>(win.height * 0.8f), static_cast<int>(win.height * 0.1f))));
    bubble->setScale(static_cast<float>(RandomValue(51, 100)) / 100.f);
    const Vec2 drift(static_cast<float>(RandomValue(101, -50)), static_cast<float>(RandomValue(201, -100)));
    // Fading in for 1 second and out for 2 takes as long as the 3-second drift, so a bubble stops
    // moving just as it disappears.
    bubble->runAction(Spawn::create(Sequence::create(FadeIn::create(1.f), FadeOut::create(2.f)), MoveBy::create(3.f, drift)));
}

void GameRewardScene::setPendingScene(Scene* scene)
{
    // Callers pass on what createScene returned; a null scene leaves this screen where it is.
    if (!scene) return;
    // Applied by updateLight on the next frame; without it, at once.
    if (isScheduled(UpdateLightKey)) {
        // A second request before the next frame replaces the first one.
        m_pendingScene = scene;
        return;
    }
    Director::getInstance().replaceScene(scene);
}

void GameRewardScene::onDoubleCoinAdBtnClick(Ref*)
{
    SdkTools& sdk = SdkTools::getInstance();
    sdk.logFBParamsEvent("click_coin2", {FirebaseEventParam("Coin_num", m_coinNum)});
    logPosition("adv_btn_click", "SettlementendReward");
    if (!sdk.isRewardAdLoaded()) {
        showTipFrame(TipType::Toast, localised("tip_text1"), "", nullptr);
        return;
    }
    // Switched off before the video starts, so a second tap cannot ask for the same reward again.
    if (m_adDoubleBtn) m_adDoubleBtn->setTouchEnabled(false);
    // A weak reference does not keep the scene alive during the video; the callback does nothing
    // once the scene is gone.
    WeakRef<GameRewardScene> self(this);
    sdk.showRewardAd(
        [self] {
            if (GameRewardScene* scene = self.get()) scene->onDoubleCoinAdViewed();
        },
        nullptr);
}

void GameRewardScene::onDoubleCoinAdViewed()
{
    logPosition("adv_show_success", "SettlementendReward");
    if (m_adDoubleBtn) {
        m_adDoubleBtn->stopAllActions();
        m_adDoubleBtn->setVisible(false);
    }
    Node* coinNode = find("Node_Coin");
    Node* pos = find("Node_Pos");
    // The coins fly in window coordinates, so the marker's position is converted through its
    // parent. Without the marker they start at the origin.
    const Vec2 start = pos && pos->getParent() ? pos->getParent()->convertToWorldSpace(pos->getPosition()) : Vec2();
    WeakRef<GameRewardScene> self(this);
    // Weak again, because it may run after the half-second slide below. With 40 coins from the
    // run, 80 are passed as the amount to add and 40 as the counter's start, so it ends at 120.
    auto startCoins = [self, start] {
        GameRewardScene* scene = self.get();
        if (!scene) return;
        // The counter climbs from the run's coins to three times them.
        CoinManager::getInstance().showAddCoin("reward_img_icon_coin.png", scene->m_root, 2 * scene->m_coinNum, start,
                                               scene->find("Img_Coin"), scene->m_coinLabel, nullptr, scene->m_coinNum);
    };
    // Without the coin node there is no slide to wait for, so the coins start at once.
    if (!coinNode) {
        startCoins();
        return;
    }
    coinNode->runAction(Sequence::create(MoveTo::create(0.5f, Vec2()), CallFunc::create(startCoins)));
}

void GameRewardScene::onHomeBtnClick(Ref*)
{
    SdkTools& sdk = SdkTools::getInstance();
    sdk.logFBParamsEvent("click_Return", {FirebaseEventParam("page", "Settlement")});
    logSongId("click_home", m_playedSong.SongId);
    setPendingScene(Navigation::getInstance().createScene(Destination::Home));
}

void GameRewardScene::onPracticeBtnClick(Ref*)
{
    // One step above the reward window, so the practice setup lies over it. If the layer cannot be
    // made, the tap has no effect.
    if (PracticeSetupLayer* layer = PracticeSetupLayer::createLayer(m_playedSong, "Settlement"))
        addChild(layer, RewardNodeZOrder + 1);
}

void GameRewardScene::onReplayBtnClick(Ref*)
{
    logSongId("click_replay", m_playedSong.SongId);
    setPendingScene(Navigation::getInstance().createScene(Destination::Play));
}

void GameRewardScene::initWatchAgainBtn()
{
    UIHelper& ui = UIHelper::getInstance();
    m_watchAgainBtn = ui.initBtnImageView(m_root, "ImgBtn_WatchAgain", [this](Ref* sender) { onWatchAgainBtnClick(sender); });
    if (!m_watchAgainBtn) return;
    const std::string& path = GameManager::getInstance().getRunReplayPath();
    // Shown only when the run left a replay path and the file is still there. Unlike the practice
    // button, a hidden one stays in tabButtons and may still carry the step that follows the last
    // button.
    m_watchAgainBtn->setVisible(!path.empty() && FileUtils::getInstance().isFileExist(path));
}

// Sets only texts and the visibility that depends on the language, and creates nothing, so initRes
// and onLanguageChanged can both call it.
void GameRewardScene::showTexts()
{
    UIHelper& ui = UIHelper::getInstance();
    if (Text* best = ui.initText(m_root, "Text_BestScore")) {
        char text[128];
        // snprintf cuts a caption that is too long for the buffer instead of writing past it.
        std::snprintf(text, sizeof text, "%s: %d", localised("reward_text2").c_str(), m_playedSong.BestScore);
        best->setString(text);
    }
    if (m_nextBtn) {
        // The layout holds a pair of caption nodes for each state: a locked next song uses
        // "Node_EN_0" and "Node_Other_0", an unlocked one the pair ending in 1.
        const std::string unlocked = std::to_string(m_nextUnlocked ? 1 : 0);
        if (Node* english = ui.seekNodeByName(m_nextBtn, "Node_EN_" + unlocked)) english->setVisible(isEnglish());
        if (Node* other = ui.seekNodeByName(m_nextBtn, "Node_Other_" + unlocked)) {
            other->setVisible(!isEnglish());
            if (!isEnglish())
                if (Text* title = ui.initText(other, "Text_Title")) title->setString(localised("reward_next"));
        }
    }
    if (m_watchAgainBtn)
        if (Text* title = ui.initText(m_watchAgainBtn, "Text_WatchAgain")) title->setString(localised("reward_watch_again"));
}

void GameRewardScene::onLanguageChanged()
{
    BaseScene::onLanguageChanged();
    showTexts();
    // The rows' captions; the list stays where it was scrolled.
    if (m_tableView) m_tableView->reloadData();
}

void GameRewardScene::onWatchAgainBtnClick(Ref*)
{
    NavigationArgs args;
    args.replayPath = GameManager::getInstance().getRunReplayPath();
    Scene* watch = Navigation::getInstance().createScene(Destination::Replay, args);
    // A file that went bad since the run: the button goes, the screen stays.
    if (!watch) {
        if (m_watchAgainBtn) m_watchAgainBtn->setVisible(false);
        return;
    }
    setPendingScene(watch);
}

// An unlocked song starts straight away; a locked one has to be opened with a video first.
void GameRewardScene::onNextBtnClick(Ref*, const SongData& song)
{
    SdkTools& sdk = SdkTools::getInstance();
    sdk.logFBParamsEvent("click_Play", {FirebaseEventParam("Song_id", song.SongId), FirebaseEventParam("page", "Settlement")});
    logSongId("click_Next", song.SongId);
    if (song.IsUnlock) {
        enterGameScene(song);
        return;
    }
    logPosition("adv_btn_click", "SettlementendNext");
    if (!sdk.isRewardAdLoaded()) {
        showTipFrame(TipType::Toast, localised("tip_text1"), "", nullptr);
        return;
    }
    // The callback below copies the song, because the reference belongs to the button's handler
    // and may be gone when the video ends.
    WeakRef<GameRewardScene> self(this);
    sdk.showRewardAd(
        [self, song] {
            if (GameRewardScene* scene = self.get()) scene->onNextAdSuccessCallback(song);
        },
        nullptr);
}

// Takes the song by value, so the unlock is marked on its own copy and then saved before the song
// is started.
void GameRewardScene::onNextAdSuccessCallback(SongData song)
{
    logSongId("adv_unlock_songs", song.SongId);
    logPosition("adv_show_success", "SettlementendNext");
    song.IsUnlock = true;
    SongDataManager::getInstance().saveSongRecord(song);
    enterGameScene(song);
}

void GameRewardScene::enterGameScene(const SongData& song) { startSongOrSayWhy(song); }

// Brings the buttons in after the score count. Only the last one carries the callback, so touches
// are switched on and the pop-ups checked once, not once per button.
void GameRewardScene::onBestEnterCallback()
{
    const std::vector<ImageView*> buttons = tabButtons();
    for (ImageView* button : buttons) {
        const bool last = button == buttons.back();
        button->runAction(RewardTabBtnAction(1, last ? ActionCallback([this] { onTabBtnEnterCallback(); }) : nullptr));
    }
    // With no buttons there is no action to carry the callback, so it is called directly and the
    // pop-ups still appear.
    if (buttons.empty()) onTabBtnEnterCallback();
}

// Opens the screen for touches and then shows at most one pop-up to begin with: the one-time
// reward, the rating request or the star-unlocked songs.
void GameRewardScene::onTabBtnEnterCallback()
{
    for (ImageView* button : tabButtons()) button->setTouchEnabled(true);
    SongDataManager& songs = SongDataManager::getInstance();
    const int curSongIdx = songs.getCurSongIdx();
    UIHelper& ui = UIHelper::getInstance();
    // Needs three stars and a later song to go to: with 10 songs in the catalogue, the current
    // index may be 8 at most.
    if (GameManager::getInstance().getStarNum() >= 3 && curSongIdx < static_cast<int>(songs.getAllSongList().size()) - 1) {
        ui.playStudioAnimation(m_replayBtn, LayoutFile, "NextLight", true, nullptr);
        ui.playStudioAnimation(find("Node_EffectStar"), LayoutFile, "NextStar", true, nullptr);
    }

    // The pop-ups belong to the first visit, so a repeated showing ends here.
    if (m_watched) return;
    // Given (and stored) with the run's coins; shown now.
    if (m_rewardIndex >= 0) {
        showGetReward(m_rewardIndex);
        return;
    }
    LocalDataManager& store = LocalDataManager::getInstance();
    const UserData user = store.getCurUserData();
    // Asks for a rating only if the flag is not set, after at least two plays, on a run with a
    // star and with no star-unlocked songs waiting. The last condition keeps the two layers from
    // opening together, since showStarUnlockView does nothing for an empty list.
    if (!store.getUserBoolValue("rate_flag", false) && user.PlayCount >= 2 && GameManager::getInstance().getStarNum() > 0 &&
        m_starUnlockSongs.empty()) {
        if (RateLayer* rate = RateLayer::createLayer()) addChild(rate);
    }
    showStarUnlockView();
}

// Opens the reward window over a mask as large as the game window. The window grows from scale 0,
// and its buttons are wired by onGetRewardShown once it is fully open.
void GameRewardScene::showGetReward(int rewardIndex)
{
    AudioManager::getInstance().playAudio("reward.mp3", false, -1);
    UIHelper& ui = UIHelper::getInstance();
    const Size win = Director::getInstance().getWinSize();
    // The mask is optional, but without Node_Reward the method ends below before it opens or logs
    // anything.
    if (auto* mask = dynamic_cast<ImageView*>(find("Img_RMaskBg"))) {
        mask->setVisible(true);
        mask->setLocalZOrder(RewardMaskZOrder);
        mask->setPosition(win.width / 2.f, win.height / 2.f);
        mask->setContentSize(win);
    }
    Node* reward = find("Node_Reward");
    if (!reward) return;
    reward->setVisible(true);
    reward->setScale(0.f);
    reward->setLocalZOrder(RewardNodeZOrder);
    reward->runAction(ShowPopupWindow(1.f, [this, reward, rewardIndex] { onGetRewardShown(reward, rewardIndex); }));
    if (auto* element = dynamic_cast<ImageView*>(ui.seekNodeByName(reward, "Img_Element")))
        ui.loadImageTexture(element, "reward_img_reward_icon_" + std::to_string(rewardIndex) + ".png", true,
                            TextureResType::Plist);
    // What the prize is: a tile colour after the first song, an animal head after the second.
    if (Text* caption = ui.initText(reward, "Text_Element")) {
        caption->setVisible(true);
        caption->setString(localised(rewardIndex == 0 ? "reward_new_color" : "reward_new_head"));
    }
    if (Node* claim = ui.seekNodeByName(reward, "ImgBtn_Claim")) {
        claim->setVisible(true);
        // In English the button's caption is a picture; in the other languages it is a label with
        // translated text.
        if (!isEnglish()) {
            if (Text* title = ui.initText(claim, "Text_Title")) {
                title->setVisible(true);
                title->setString(localised("reward_claim"));
            }
        } else if (Node* title = ui.seekNodeByName(claim, "Img_Title")) {
            title->setVisible(true);
        }
    }
    logReward("show_Reward", rewardIndex);
}

void GameRewardScene::onGetRewardShown(Node* node, int rewardIndex)
{
    UIHelper& ui = UIHelper::getInstance();
    // The element appears once, and onGetElementShown then repeats the same animation as a loop.
    ui.playStudioAnimation(ui.seekNodeByName(node, "Node_Element"), LayoutFile, "ElementShow", false,
                           [this] { onGetElementShown(); });
    if (Node* light = ui.seekNodeByName(node, "Img_Light")) {
        light->setVisible(true);
        ui.playStudioAnimation(light, LayoutFile, "ElementLight", true, nullptr);
    }
    // The handlers capture the reward index, so claiming and closing act on the reward this window
    // was opened for.
    ui.initBtnImageView(
        node, "ImgBtn_Claim", [this, rewardIndex](Ref* sender) { onRewardClaimClick(sender, rewardIndex); }, "select_tile.mp3");
    ImageView* close =
        ui.initBtnImageView(node, "ImgBtn_Close", [this, rewardIndex](Ref* sender) { onRewardCloseClick(sender, rewardIndex); });
    if (close) {
        // Its top edge 35 points below the window's (and below a notch), so none of it is cut.
        const float top = Director::getInstance().getWinSize().height -
                          static_cast<float>(GDataManager::getInstance().getTopNotchHeight()) - 35.f;
        // Works from the button's top edge to its centre. In a window 1280 high without a notch
        // the top is 1245; a button 80 high at scale 1 has its centre at 1205, and with the node
        // at 640 it is placed at 565. This counts on a centred anchor and an unscaled node.
        const float half = close->getContentSize().height * close->getScaleY() * 0.5f;
        close->setPositionY(top - half - node->getPositionY());
        close->setVisible(true);
    }
}

void GameRewardScene::onGetElementShown()
{
    Node* element = find("Img_Element");
    if (!element) return;
    // Loops from the next frame: the pass that called this is still finishing.
    UIHelper::getInstance().playStudioAnimation(element, LayoutFile, "ElementShow", true, nullptr);
}

// Puts the reward to use and goes on to the next song; closing the window instead leaves the
// player's current choice as it was.
void GameRewardScene::onRewardClaimClick(Ref*, int rewardIndex)
{
    LocalDataManager& store = LocalDataManager::getInstance();
    UserData user = store.getCurUserData();
    // Index 0 changes the tile colour, any other index the head. The rest of the user data is
    // written back as it was read.
    if (rewardIndex == 0) user.BlockColorId = RunResult::oneTimeReward(0).eId;
    else user.BlockHeadId = RunResult::oneTimeReward(1).eId;
    store.updateUserData(user);
    logReward("click_New_Claim", rewardIndex);
    // The reward's index plus one is the next song's index: after reward 0 it is the catalogue's
    // song at 1. If there is none, the player stays on this screen.
    const SongData next = SongDataManager::getInstance().getSongDataByIndex(rewardIndex + 1);
    if (next.SongId >= 1) enterGameScene(next);
}

void GameRewardScene::onRewardCloseClick(Ref*, int rewardIndex)
{
    if (Node* reward = find("Node_Reward")) reward->setVisible(false);
    if (Node* mask = find("Img_RMaskBg")) mask->setVisible(false);
    logReward("click_Close", rewardIndex);
    // The star-unlocked songs were held back while the reward window was open, so they are shown
    // now.
    showStarUnlockView();
}

// Does nothing without star-unlocked songs, so callers need not check the list first.
void GameRewardScene::showStarUnlockView()
{
    if (m_starUnlockSongs.empty()) return;
    StarUnlockLayer* layer = StarUnlockLayer::create();
    if (!layer) return;
    layer->reloadSongs(m_starUnlockSongs);
    addChild(layer);
}

// --- the table of recommended songs

void GameRewardScene::createTableView()
{
    Node* panel = find("Panel_TabelView");
    if (!panel) return;
    const GDataManager& session = GDataManager::getInstance();
    SdkTools& sdk = SdkTools::getInstance();
    const float bannerHeight = sdk.isBannerAdLoaded() ? sdk.getBannerAdHeight() : 0.f;
    const Size size = panel->getContentSize();
    // The view takes the extra height of the window but leaves out the banner and the notch. A
    // panel of 600 with an offset of 40, a banner of 100 and a notch of 30 gives 600 + 80 - 100 -
    // 30 = 550.
    const Size viewSize(size.width,
                        size.height + 2.f * session.getOffset() - bannerHeight - static_cast<float>(session.getTopNotchHeight()));
    m_tableView = TableView::create(this, viewSize);
    m_tableView->setDelegate(this);
    m_tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    panel->setContentSize(viewSize);
    panel->addChild(m_tableView);
    // Comes last because loading asks this scene for the rows, which need the recommended songs
    // and the view's width.
    m_tableView->reloadData();
}

// A fixed number, although fewer songs may have been found; initCellItem adds nothing for an index
// past the end of the list.
int GameRewardScene::numberOfCellsInTableView(TableView*) { return RecommendCount; }

Size GameRewardScene::tableCellSizeForIndex(TableView* table, int) { return Size(table->getViewSize().width, RowHeight); }

TableViewCell* GameRewardScene::tableCellAtIndex(TableView* table, int idx)
{
    // A cell that scrolled out of view is used again, so its contents are rebuilt for the row
    // asked for.
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
        cell->setTag(idx);
    }
    initCellItem(cell, table, idx);
    return cell;
}

void GameRewardScene::initCellItem(TableViewCell* cell, TableView* table, int idx)
{
    if (idx < 0 || idx >= static_cast<int>(m_recommendSongs.size())) return;
    // A reused cell still holds another row's item, which would otherwise stay under the new one.
    cell->removeAllChildren();
    UIHelper& ui = UIHelper::getInstance();
    Node* item = ui.getUIRootNode(RowLayoutFile);
    if (!item) return;
    item->setPosition(table->getViewSize().width * 0.5f, RowHeight / 2.f - GDataManager::getInstance().getOffset());
    cell->addChild(item);
    const SongData& song = m_recommendSongs[static_cast<size_t>(idx)];

    if (auto* country = dynamic_cast<ImageView*>(ui.seekNodeByName(item, "Img_Country")))
        ui.loadImageTexture(country, "reward_icon_cd" + std::to_string(song.CountryId) + ".png", true, TextureResType::Plist);
    for (int k = 1; k <= 3; ++k) {
        auto* star = dynamic_cast<ImageView*>(ui.seekNodeByName(item, "Img_Star" + std::to_string(k)));
        if (!star) continue;
        // With a best of two stars, the first and second are lit and the third gets the empty
        // picture.
        if (song.BestStarNum >= k) star->loadTexture("reward_img_star.png", TextureResType::Plist);
        else ui.loadImageTexture(star, "reward_img_cell_star_bg.png", true, TextureResType::Plist);
    }
    if (Text* name = ui.initText(item, "Text_SongName")) name->setString(song.SongName);

    // The handlers keep the row's index, not the song, and look the song up when tapped. Both
    // buttons are wired, and the visibility below leaves just the one that fits the song.
    ImageView* ad = ui.initImageView(item, "Img_Ad", [this, idx](Ref* sender) { onUnlockAdBtnClick(sender, idx); });
    ImageView* play = ui.initImageView(item, "Img_Play", [this, idx](Ref* sender) { onPlayBtnClick(sender, idx); });
    if (ad) ad->setVisible(!song.IsUnlock);
    if (play) play->setVisible(song.IsUnlock);

    // Only the first row is made to stand out, and only while its song is locked.
    if (idx == 0 && !song.IsUnlock && ad) {
        for (int k = 0; k < 3; ++k) {
            Node* star = ui.seekNodeByName(ad, "Img_AniStar" + std::to_string(k + 1));
            if (!star) continue;
            star->setOpacity(0);
            star->runAction(CommonStarBlinkAction(k));
        }
        ad->runAction(CommonAdBtnScaleAction());
        if (Node* frame = ui.seekNodeByName(item, "Img_Frame")) {
            frame->setVisible(true);
            ui.playStudioAnimation(frame, RowLayoutFile, "LightRound", true, nullptr);
        }
    }
    GDataManager& session = GDataManager::getInstance();
    // Rows are filled again while scrolling, so a session flag limits the log to one entry per
    // visit; leaving the screen clears it.
    if (!song.IsUnlock && !session.getShowRewardBtn()) {
        session.setShowRewardBtn(true);
        logPosition("adv_btn_exposure", "SettlementendSong");
    }
}

void GameRewardScene::onPlayBtnClick(Ref*, int idx)
{
    if (idx < 0 || idx >= static_cast<int>(m_recommendSongs.size())) return;
    // Passes a copy, so the started song does not depend on this scene's list, which may go away
    // with the scene.
    enterGameScene(SongData(m_recommendSongs[static_cast<size_t>(idx)]));
}

void GameRewardScene::onUnlockAdBtnClick(Ref*, int idx)
{
    logPosition("adv_btn_click", "SettlementendSong");
    SdkTools& sdk = SdkTools::getInstance();
    if (!sdk.isRewardAdLoaded()) {
        showTipFrame(TipType::Toast, localised("tip_text1"), "", nullptr);
        return;
    }
    // Only the index travels with the callback; it is checked against the list when the video has
    // been watched.
    WeakRef<GameRewardScene> self(this);
    sdk.showRewardAd(
        [self, idx] {
            if (GameRewardScene* scene = self.get()) scene->onUnlockAdSuccessCallback(idx);
        },
        nullptr);
}

void GameRewardScene::onUnlockAdSuccessCallback(int idx)
{
    if (idx < 0 || idx >= static_cast<int>(m_recommendSongs.size())) return;
    // A reference, so the unlock also reaches the list and the row shows its play button when it
    // is filled again.
    SongData& song = m_recommendSongs[static_cast<size_t>(idx)];
    logPosition("adv_show_success", "SettlementendSong");
    logSongId("adv_unlock_songs", song.SongId);
    song.IsUnlock = true;
    // Copied out of the list before the next scene starts, as the list may go away with this one.
    const SongData copy = song;
    SongDataManager::getInstance().saveSongRecord(copy);
    enterGameScene(copy);
}

} // namespace melodrift
