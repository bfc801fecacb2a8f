// The field follows the run's clock, which follows the music as it is heard: every frame each
// row is put where its chart time says, so field and music never drift apart; a miss moves
// both back by the same time.
#include "game/gameplay/GameScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/ColumnKeys.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Slider.h"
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
#include "game/core/TimingOffsets.h"
#include "game/gameplay/FieldComfort.h"
#include "game/gameplay/GameReliveLayer.h"
#include "game/gameplay/PlayField.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/storage/ReplayStore.h"
#include "game/ui/CommonActions.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace melodrift {

namespace {

constexpr char kLayout[] = "GameScene.csb";
// Scheduled callbacks are looked up by these keys, to stop one or to ask whether it still runs.
// kGameOverKey is also a signal: while it is scheduled, onGameResume knows that a miss is still
// being settled and marks no row.
constexpr char kLoopKey[] = "GameScene.mainLoop";
constexpr char kEffectKey[] = "GameScene.updateAnimation";
constexpr char kGameOverKey[] = "GameScene.delayGameOver";
// Set on the relive offer in onGameOver and searched for by reliveOfferShown. The two must use the
// same tag, or the scene takes an open offer for none.
constexpr int kReliveLayerTag = 10011;
// A replay file writes speeds with three decimals.
constexpr float kReplaySpeedPrecision = 0.001f;

// The pattern must take exactly one int. Besides numbers it builds node names, so "Img_HisStar%d"
// with 2 gives "Img_HisStar2". Text beyond 95 characters is cut off.
std::string format(const char* pattern, int value)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Zero can come up; updateAnimation guards against it where a zero would make a sprite vanish.
float random01() { return static_cast<float>(std::rand()) / (static_cast<float>(RAND_MAX) + 1.f); }

engine::Node* seek(engine::Node* root, const std::string& name) { return root ? engine::seekNodeByName(root, name) : nullptr; }

// Number labels are bitmap-font labels; plain labels take the same text.
void setNumberText(engine::Node* node, const std::string& text)
{
    // A null node, or one of neither kind, fails both casts and is left alone, so a label the
    // layout lacks needs no check by the caller.
    if (auto* atlas = dynamic_cast<engine::TextAtlas*>(node)) atlas->setString(text);
    else if (auto* label = dynamic_cast<engine::Text*>(node)) label->setString(text);
}

// A label pops bigger for a moment and settles back at its resting scale.
void zoom(engine::Node* node, float scale)
{
    if (!node) return;
    // Score labels are hit in quick succession. Without the stop and the reset, a second pop would
    // start from a half-grown scale and run beside the first.
    node->stopAllActions();
    node->setScale(scale);
    node->runAction(CommonZoomAction(scale));
}

void playTimeline(engine::Node* node, const std::string& clip, bool loop)
{
    UIHelper::getInstance().playStudioAnimation(node, kLayout, clip, loop, nullptr);
}

} // namespace

GameScene* GameScene::createScene() { return createAndInit(new GameScene()); }

GameScene* GameScene::createPracticeScene(const PracticeSettings& settings)
{
    auto* scene = new GameScene();
    // The settings go in before createAndInit, so that they are in place when initData and initRes
    // ask isPractice().
    scene->m_practice = settings;
    return createAndInit(scene);
}

float GameScene::getSpeed() const
{
    // Distance on the field per second of song time; rowY multiplies it by seconds. With no
    // playback m_playbackSpeed is 0 and this sum is the answer. A recorded 812.346 against an own
    // speed of 812.3456 differs by 0.0004, within the precision, so the own speed is used.
    const float own = m_song.BlockSpeed + GameManager::getInstance().getTileOffSpeed();
    // The file keeps three decimals: a speed that reads back as the same is the same, and keeps
    // its full precision.
    if (m_playbackSpeed > 0.f && std::fabs(m_playbackSpeed - own) > kReplaySpeedPrecision) return m_playbackSpeed;
    return own;
}

void GameScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();

    const UserData user = LocalDataManager::getInstance().getCurUserData();
    SdkTools& sdk = SdkTools::getInstance();
    if (isPractice()) {
        logPracticeStart();
    } else {
        sdk.logFBParamsEvent(
            "show_Ingame",
            {{"Song_id", m_song.SongId}, {"Tiles_color_id", user.BlockColorId}, {"Tiles_dog_id", user.BlockHeadId}});
    }
    // The order matters: createStartTile sets m_fieldZeroY, from which refillRows places the rows,
    // and m_startTile, which placeStartTip measures against. It also pushes the start tile as the
    // first row, so chart rows must follow it.
    createStartTile();
    placeStartTip();
    refillRows();
    playTimeline(seek(m_root, "Img_Line"), "LineBreath", true);
    // A novice gets no banner call at all here. initRes raises the bottom bar under the same two
    // conditions, a loaded banner and no novice, so the bar and the banner must be kept in step.
    if (!GDataManager::getInstance().getIsNovice()) {
        if (sdk.isBannerAdLoaded()) {
            sdk.setBannerAdVisible(true);
            sdk.logFBParamsEvent("banner_show_success", {{"Position", "TapToPlay"}});
        } else {
            sdk.setBannerAdVisible(false);
        }
    }
    // Challenge, playback and practice runs leave the remembered song as it was.
    if (!GDataManager::getInstance().getIsChallenge() && !m_isPlayback && !isPractice())
        LocalDataManager::getInstance().setUserIntValue("last_play_song_idx", m_song.SongIdx);

    showColumnKeys();
    if (m_isPlayback) showReplayBadge();
    // The guard keeps a second entry into the scene from registering a second key listener, which
    // would play every key twice.
    if (!m_keyListener) {
        m_keyListener = engine::EventListenerKeyboard::create();
        m_keyListener->onKey = [this](const engine::KeyEvent& event) {
            // A key after the pad, or the pad after a key, changes the hints.
            if (event.pressed) showColumnKeys();
            // Tested before the overlay check below, so that the key which opened the pause
            // overlay can also close it through onPauseKey.
            if (event.pressed && isPauseKey(event.code)) {
                onPauseKey();
                return;
            }
            // Keys play nothing under the pause overlay.
            if (m_pauseLayer) return;
            // Releases are passed on as well as presses, since a long tile needs to know when its
            // key goes up. The event's own timestamp goes along, so judging does not depend on
            // when the frame ran.
            if (const auto column = engine::ColumnKeys::getInstance().columnForKey(event.code))
                onColumnKey(*column, event.pressed, event.timestamp);
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_keyListener.get(), this);
        // The pad's buttons play the columns while the field is in front; a pop-up on it takes
        // them for its own buttons.
        engine::FocusNavigator::getInstance().setStandAside(this, [this] { return !m_pauseLayer && !reliveOfferShown(); });
    }
    // Unlike the key listener, this one is taken away and cleared in onExitTransitionDidStart, so
    // a later entry makes it anew.
    if (!m_replayListener) {
        // Sees every touch first and claims it without swallowing, so it follows each to its end.
        m_replayListener = engine::EventListenerTouchOneByOne::create();
        m_replayListener->onTouchBegan = [this](engine::Touch* touch) {
            recordTouch(ReplayEvent::Kind::TouchBegan, *touch);
            return true;
        };
        m_replayListener->onTouchMoved = [this](engine::Touch* touch) { recordTouch(ReplayEvent::Kind::TouchMoved, *touch); };
        m_replayListener->onTouchEnded = [this](engine::Touch* touch) { recordTouch(ReplayEvent::Kind::TouchEnded, *touch); };
        m_replayListener->onTouchCancelled = [this](engine::Touch* touch) {
            recordTouch(ReplayEvent::Kind::TouchCancelled, *touch);
        };
        engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(m_replayListener.get(), -1000);
    }
}

bool GameScene::reliveOfferShown() const
{
    // Every miss adds an offer and earlier ones stay hidden: any shown one counts.
    const auto& children = getChildren();
    return std::any_of(children.begin(), children.end(),
                       [](const engine::Node* child) { return child->getTag() == kReliveLayerTag && child->isVisible(); });
}

bool GameScene::recordsInput() const
{
    // Input is kept until m_replay.finish. The bonus round is left out because it scores nothing,
    // and taps under an offer or the pause overlay are meant for their buttons. m_running is not
    // tested: the tap that starts a standing field belongs to the run too.
    if (m_replay.isFinished() || isPractice()) return false;
    const GameState state = GameManager::getInstance().getCurGameState();
    if (state == GameStateBonusIntro || state == GameStateBonus || state == GameStateBonusOver) return false;
    return !reliveOfferShown() && !m_pauseLayer;
}

void GameScene::recordTouch(ReplayEvent::Kind kind, const engine::Touch& touch)
{
    if (!recordsInput()) return;
    // The touch's own timestamp is turned into run time, so the event is stored at the moment it
    // happened and not at the frame that delivered it.
    m_replay.add(kind, m_clock.timeAt(touch.getTimestamp()), touch.getId(), touch.getLocation());
}

void GameScene::onExitTransitionDidStart()
{
    AudioManager::getInstance().stopAudio(m_musicId);
    GameManager& game = GameManager::getInstance();
    // Both callbacks hold a plain this. They are cleared before the scene goes, or a trip to the
    // background afterwards would call into a scene that may no longer exist.
    game.setGamePause(nullptr);
    game.setGameResume(nullptr);
    stopLoop();
    unschedule(kEffectKey);
    stopEffects();
    // Handed over while the chart and the tile count are still at hand; the next screen has no
    // access to them.
    game.setCurPercent(playedPercent());
    if (m_bonusListener) engine::EventDispatcher::getInstance().removeEventListener(m_bonusListener.get());
    m_bonusListener = nullptr;
    if (m_replayListener) engine::EventDispatcher::getInstance().removeEventListener(m_replayListener.get());
    m_replayListener = nullptr;
    // The run's file is written as the result screen comes, not on the frame that ended it.
    if (m_replay.isFinished() && !m_isPlayback && !isPractice()) {
        // Stays empty when the recording overflowed, and that empty path is passed on below.
        std::string kept;
        if (m_replay.overflowed()) engine::logWarning("Vantor replay of song %d not kept: too many events", m_song.SongId);
        else kept = ReplayStore::save(m_replay.getReplay());
        // Empty when not kept: the result screen must not offer an earlier run's file instead.
        GameManager::getInstance().setRunReplayPath(kept);
    }
    BaseScene::onExitTransitionDidStart();
}

void GameScene::initData()
{
    // The current song counts from one and the list from zero: song 3 is read at index 2. m_song
    // is this scene's own copy, so PlayTime and MusicDuration can be changed on it during the run.
    m_song = SongDataManager::getInstance().getSongDataByIndex(SongDataManager::getInstance().getCurSongIdx() - 1);
    if (m_song.TileCount < 1) SongDataManager::getInstance().loadTileData(m_song);
    m_song.PlayTime = 0.f;
    // -1 means that no music was started yet: onGameStart plays the file when it finds -1 and
    // resumes the given id otherwise.
    m_musicId = -1;
    GameManager& game = GameManager::getInstance();
    game.initGameData();
    game.setGamePause([this] { onGamePause(); });
    game.setGameResume([this] { onGameResume(); });

    m_BonusCoinNum = 0;
    // How many coin blocks the bonus round is to have. mainLoop makes at most one per frame until
    // the count is reached, so their cost is spread over the song.
    m_bonusTarget = RandomValue(6, 15);
    m_bonusBlocks.clear();
    m_tappedBlocks.clear();
    m_bonusCounted = 0;
    m_lastRowTime = 0.0;
    m_fieldTime = 0.0;
    m_fieldZeroY = 0.f;
    m_clock.reset();
    // A replay plays with the speed and offsets it was recorded with; the player's own stay.
    const Replay* playback = ReplayPlayback::getInstance().getReplay();
    m_isPlayback = playback != nullptr;
    m_playbackSpeed = playback ? playback->speed : 0.f;
    m_replayPauseAt.reset();
    m_replayPauses = 0;
    m_playbackInterrupted = false;
    const int audioMs = playback ? playback->audioOffsetMs : TimingOffsets::getAudioMs();
    const int visualMs = playback ? playback->visualOffsetMs : TimingOffsets::getVisualMs();
    // Seconds from here on. With 40 ms the field is drawn as if the song were 0.04 s further on,
    // so rows stand a little lower; taps and misses are still judged on the clock without this
    // lead.
    m_visualLead = visualMs / 1000.0;
    // Must come after m_song and m_playbackSpeed are set, as getSpeed() reads both. The check
    // below needs the chart hash that m_replay holds from here on. A playback is recorded too, and
    // its outcome is handed over in onGameFinish.
    m_replay.begin(m_song, getSpeed(), audioMs, visualMs, engine::Director::getInstance().getWinSize());
    if (playback && (playback->songId != m_song.SongId || playback->chartHash != m_replay.getReplay().chartHash))
        ReplayPlayback::getInstance().fail("the replay's song or chart differs from this game's");
    m_PlayedTiles = 0;
    m_IsSongFinished = false;
    m_progressLightShown = false;
    m_effectsInUse.clear();
    m_effectPool.clear();
    m_effectSize = engine::Size();
    m_startRowTime = 0.0;
    // Comes last, so that the resets above cannot undo what it sets up.
    if (isPractice()) initPractice();
}

void GameScene::initRes()
{
    const engine::Size win = engine::Director::getInstance().getWinSize();
    setContentSize(win);
    m_root = UIHelper::getInstance().getUIRootNode(kLayout);
    if (!m_root) {
        // Without its layout the scene still plays: tiles on a bare stage.
        m_root = engine::Node::create();
        engine::Node* tiles = engine::Node::create();
        tiles->setName("Node_Tile");
        m_root->addChild(tiles);
    }
    m_root->setContentSize(win);
    addChild(m_root);

    m_bgPanel = seek(m_root, "BG_Panel");
    m_tileLayer = seek(m_root, "Node_Tile");
    // Resting scales are read before any pop has run. zoom() returns to them; reading the scale
    // during a pop would make the label grow with each hit.
    if (engine::Node* score = seek(m_root, "AtlasLabel_Score")) m_scoreScale = score->getScale();
    if (engine::Node* coin = seek(m_root, "Img_BonusCoin")) m_coinScale = coin->getScale();
    m_returnBtn = UIHelper::getInstance().initBtnImageView(m_root, "ImgBtn_Return",
                                                           [this](engine::Ref* sender) { onReturnBtnClick(sender); });
    m_pauseBtn = UIHelper::getInstance().initBtnImageView(m_root, "ImgBtn_Pause",
                                                          [this](engine::Ref* sender) { onPauseBtnClick(sender); });
    // There is nothing to pause before the start tile is tapped; onGameStart shows the button.
    showPauseButton(false);
    m_progress = seek(m_root, "Slider_Progress");
    // The bar only displays progress. Left touchable, a finger on it would drag it and take the
    // touch from the field.
    if (auto* slider = dynamic_cast<engine::Widget*>(m_progress)) slider->setTouchEnabled(false);
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(seek(m_root, "Particle_Light"))) particles->stopSystem();
    m_progressLight = seek(m_root, "Img_Progress_Light");
    m_progressHead = seek(m_root, "Node_Light");
    if (m_progressLight) m_progressLight->setOpacity(0);
    placeProgress(0.f);

    const int songIdx = SongDataManager::getInstance().getCurSongIdx();
    if (engine::Text* name = UIHelper::getInstance().initText(m_root, "Text_SongName")) {
        name->setString(songIdx > 0 ? m_song.SongName : PlatformFunc::getFirstSongName());
    }
    if (engine::Text* tip = UIHelper::getInstance().initText(m_root, "Text_Tip"))
        tip->setString(JsonManager::getInstance().getMultyLanString("game_tip_start"));
    int bestScore = 0;
    int bestStars = 0;
    // The challenge keeps its best result with the day, other runs with the song's record.
    if (GDataManager::getInstance().getIsChallenge()) {
        const ChallengeData day = GDataManager::getInstance().getCurChallengeData();
        bestScore = day.BestScore;
        bestStars = day.BestStar;
    } else {
        const SongData record = LocalDataManager::getInstance().loadSongRecordById(m_song.SongId);
        bestScore = record.BestScore;
        bestStars = record.BestStarNum;
    }
    setLabel("Text_Score", format("%d", bestScore));
    // Stops at three because the layout names three stars; a record of 2 lights Img_HisStar1 and
    // Img_HisStar2.
    for (int i = 1; i <= 3 && i <= bestStars; ++i) {
        if (auto* star = dynamic_cast<engine::ImageView*>(seek(m_root, format("Img_HisStar%d", i))))
            star->loadTexture("game_img_star.png", engine::TextureResType::Plist);
    }
    for (int i = 1; i <= 3; ++i) {
        auto* bg = dynamic_cast<engine::ImageView*>(seek(m_root, format("Img_GameBg%d", i)));
        if (!bg) continue;
        char file[64];
        // Country and picture number are joined without a separator: country 4, picture 2 gives
        // "BgImages/game_bg_42.jpg".
        std::snprintf(file, sizeof file, "BgImages/game_bg_%d%d.jpg", m_song.CountryId, i);
        bg->loadTexture(file);
        const engine::Size image = bg->getContentSize();
        // The larger ratio covers the whole window and lets the other side overhang. A 640x960
        // picture in a 720x1280 window has ratios 1.125 and 1.333; 1.333 fills the height and
        // makes it about 853 wide. A picture without size is skipped, as it would divide by zero.
        if (image.width > 0.f && image.height > 0.f) bg->setScale(std::max(win.width / image.width, win.height / image.height));
    }
    SdkTools& sdk = SdkTools::getInstance();
    // The bottom bar is lifted by the banner's height so that the banner does not cover it.
    // placeStartTip later takes the bar's position as the banner's top edge.
    if (sdk.isBannerAdLoaded() && !GDataManager::getInstance().getIsNovice()) {
        if (engine::Node* bottom = seek(m_root, "Node_Bottom"))
            bottom->setPositionY(bottom->getPositionY() + sdk.getBannerAdHeight());
    }
    if (isPractice()) showPracticeLabel();
}

void GameScene::placeStartTip()
{
    auto* tip = dynamic_cast<engine::Text*>(seek(m_root, "Text_Tip"));
    engine::Node* bottom = seek(m_root, "Node_Bottom");
    if (!tip || !bottom || !m_startTile) return;
    // Everything is compared in world coordinates, since tip, tile and bar have different parents.
    // With the centre at 300, half a height of 20 and the tile's bottom at 310, the text reaches
    // 320 and overlaps. With a floor at 100 the new centre is 205, so the tip moves by -95. A tip
    // that fits below the tile stays where the layout put it.
    const float half = tip->getRenderedSize().height * 0.5f;
    const float centre = tip->getParent()->convertToWorldSpace(tip->getPosition()).y;
    const float tileBottom = m_startTile->convertToWorldSpace(engine::Vec2()).y;
    if (centre + half <= tileBottom) return;
    // Midway between the banner's top (where the bottom bar stands) and the tile.
    const float floor = bottom->convertToWorldSpace(engine::Vec2()).y;
    tip->setPositionY(tip->getPositionY() + (floor + tileBottom) * 0.5f - centre);
}

void GameScene::createStartTile()
{
    engine::Node* line = seek(m_root, "Img_Line");
    // A layout without a pitch line still gets a line, one row height up.
    const float lineY = line ? line->getPositionY() : playfield::rowHeight();
    // Without a start tile the first row goes by the pitch line itself.
    m_fieldZeroY = lineY;
    TileNode* tile = TileNode::create(TileTypeStart);
    if (!tile || !m_tileLayer) return;
    tile->addListener();
    tile->setTouchStartCallback([this](TileNode* t) { onBlockTouchStarted(t); });
    tile->setTouchCheckCallback([this](TileNode* t) { return onBlockTouchCheck(t); });
    tile->setFieldShift([this](double eventTime) { return fieldShiftAt(eventTime); });
    // Half a row below the line, less the screen's offset, which centres the tile on the line: a
    // line at 400 with rows of 300 and no offset gives 250. checkLowestRow winds a missed row back
    // to this same height, so the two formulas must stay alike.
    const float y = lineY - playfield::rowHeight() * 0.5f - GDataManager::getInstance().getOffset();
    tile->setPosition(playfield::columnX(1), y);
    m_tileLayer->addChild(tile, 1);
    m_startTile = tile;
    // The start tile is an ordinary row in m_rows, so it scrolls, is passed over once played and
    // is dropped like the rest.
    m_rows.push_back({engine::RefPtr<TileNode>(tile)});
    // The height at which a row stands when the song reaches its time; every rowY is measured from
    // here.
    m_fieldZeroY = y;
    m_lastRowTime = m_startRowTime;
    GameManager::getInstance().setPitchLineY(lineY);
}

double GameScene::rowTime(const TileNode& tile)
{
    // The start tile has no chart data to read, so its time is fixed at 0.
    return tile.getBlockType() == TileTypeStart ? 0.0 : static_cast<double>(tile.getTileData().Time);
}

double GameScene::rowTimeOnField(const TileNode& tile) const
{
    // Where the start tile stands on the field can differ from its chart time of 0; for chart rows
    // both times are the same. Placing and miss checks use this one, tap timing uses rowTime.
    return tile.getBlockType() == TileTypeStart ? m_startRowTime : rowTime(tile);
}

int GameScene::rowLimit() const
{
    // One past the last row to create: a practice run ends with its section, any other run with
    // the chart.
    return isPractice() ? static_cast<int>(m_section.endRow) : static_cast<int>(m_song.TileList.size());
}

float GameScene::rowY(double time, double songTime) const
{
    // Rows ahead of the song stand above the zero height and sink to it. With the zero at 250 and
    // a speed of 800, a row due at 3.5 s stands at 650 when the song is at 3.0 s and at 250 when
    // it is due. The times are subtracted as doubles and narrowed last, so long songs lose no
    // precision.
    return static_cast<float>(m_fieldZeroY + (time - songTime) * getSpeed());
}

float GameScene::fieldShiftAt(double eventTime) const
{
    // A stopped field is tapped where it is drawn.
    if (!m_clock.isRunning()) return 0.f;
    // How far the field moved between the drawn frame and the touch. A touch 0.01 s after the
    // drawn time at speed 800 gives 8. Because m_fieldTime includes the visual lead, the lead is
    // taken out again here: at 0.04 s it adds -32, which brings the touch back to the run's clock.
    return static_cast<float>((m_clock.timeAt(eventTime) - m_fieldTime) * getSpeed());
}

bool GameScene::createNormalTile()
{
    // m_IsSongFinished means that the last row has been created, not that it was played. The run
    // ends when m_rows is empty as well.
    if (m_IsSongFinished) return false;
    GameManager& game = GameManager::getInstance();
    const int k = game.getTilePlayCount();
    if (k >= rowLimit()) {
        m_IsSongFinished = true;
        return false;
    }
    const SongTileData& data = m_song.TileList[static_cast<size_t>(k)];
    // Rows are spaced by their chart times, so each reaches the line at its own time.
    const float y = rowY(data.Time, m_fieldTime);
    TileRow row;
    for (int i = 0; i < 4; ++i) {
        // A lane value of zero or less means no tile in that column; up to four tiles can share
        // one row.
        if (data.Lanes[static_cast<size_t>(i)] <= 0) continue;
        TileNode* tile = TileNode::create(data);
        if (!tile) continue;
        tile->setTouchStartCallback([this](TileNode* t) { onBlockTouchStarted(t); });
        tile->setTouchEndCallback([this](TileNode* t) { onBlockTouchEnded(t); });
        tile->setTouchCheckCallback([this](TileNode* t) { return onBlockTouchCheck(t); });
        tile->setShowGameState([this] { showGameState(); });
        tile->setShowGameScore([this](int points) { updateGameScore(points); });
        tile->setFieldShift([this](double eventTime) { return fieldShiftAt(eventTime); });
        tile->setPosition(playfield::columnX(i), y);
        if (m_tileLayer) m_tileLayer->addChild(tile);
        row.emplace_back(tile);
    }
    // A row without tiles is never stored, because the other methods call front() on rows
    // unchecked. The row count and m_lastRowTime still move on, so refillRows gets past an empty
    // chart row.
    if (!row.empty()) m_rows.push_back(std::move(row));
    game.updateTilePlayCount();
    m_lastRowTime = data.Time;
    return true;
}

GameScene::TileRow GameScene::getNextTilesList()
{
    // Rows are kept lowest first, so the first match is the next one up. The row is returned as a
    // copy whose references keep its tiles alive even if m_rows changes meanwhile; the list is
    // empty when no such row is left.
    for (const TileRow& row : m_rows) {
        if (!row.front()->getIsPlayed()) return row;
    }
    return {};
}

bool GameScene::onBlockTouchCheck(TileNode* tile)
{
    if (tile->getIsPlayed()) return false;
    // These tiles are the ones that set a standing field going, so they must accept a tap while
    // m_running is false. All others count only while the field moves.
    if (tile->getBlockType() == TileTypeStart || tile->getIsStartTile()) return true;
    return m_running;
}

void GameScene::onBlockTouchStarted(TileNode* tile)
{
    // createNormalTile adds no listener to its tiles; they get one here, as the run reaches them,
    // so rows further up do not react to early taps.
    for (const auto& next : getNextTilesList()) next->addListener();
    if (tile->getBlockType() == TileTypeStart) {
        tile->setIsPlayed(true);
        onGameStart();
        return;
    }
    if (LocalDataManager::getInstance().getCurUserData().Vibration >= 1) engine::Device::getInstance().vibrate(0.02f);
    // A tap on a moving field says how early or late the player is; a marked row waits for it.
    if (!tile->getIsStartTile() && m_clock.isRunning())
        GameManager::getInstance().getRunTiming().add(m_clock.timeAt(tile->getTapTime()) - rowTime(*tile));
    // The first tap on a marked row sets the run going again and still counts as a played tile.
    // The start tile returned above, so it is not in m_PlayedTiles.
    if (tile->getIsStartTile()) onGameStart();
    ++m_PlayedTiles;
    if (GameManager::getInstance().getGamePlayState() == GamePlayStateBest)
        fieldcomfort::glowPitchLight(seek(m_root, "Node_PitchLight"), true);
}

void GameScene::onColumnKey(int column, bool pressed, double eventTime)
{
    // Recorded before the key takes effect, releases included, so that the length of a hold can be
    // played back.
    if (recordsInput())
        m_replay.add(pressed ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp, m_clock.timeAt(eventTime), column);
    // The held tile is remembered per column, because the release must reach the tile that took
    // the press and not whichever tile is on the line by then. The reference keeps it alive even
    // if its row is removed first.
    engine::RefPtr<TileNode>& held = m_keyHolds[static_cast<size_t>(column)];
    if (!pressed) {
        if (held) held->releaseKey();
        held = nullptr;
        return;
    }
    const float x = playfield::columnX(column);
    if (GameManager::getInstance().getCurGameState() == GameStateBonus) {
        // Falling coin blocks are caught on the line, like a touch there.
        engine::Touch touch(-1, engine::Vec2(x + playfield::tileWidth() * 0.5f, GameManager::getInstance().getPitchLineY()),
                            eventTime);
        onBonusTouchBegan(&touch);
        return;
    }
    // The lowest tile of the column still to play whose touch area covers the line takes it.
    for (const TileRow& row : m_rows) {
        for (const auto& tile : row) {
            // Comparing floats for equality is sound here, since tiles get their x from the same
            // columnX() call and only their y changes while they scroll.
            if (tile->getPositionX() != x || tile->getIsPlayed()) continue;
            // A tile that does not take the key passes the search on to the next one up; a press
            // that no tile takes leaves the column without a held tile.
            if (!tile->pressKey(eventTime)) continue;
            held = tile;
            return;
        }
    }
}

void GameScene::onBlockTouchEnded(TileNode*)
{
    if (GameManager::getInstance().getGamePlayState() != GamePlayStateBest) return;
    fieldcomfort::glowPitchLight(seek(m_root, "Node_PitchLight"), false);
}

void GameScene::onGameStart()
{
    GameManager& game = GameManager::getInstance();
    // A marked row can have two tiles, and each tap on one comes here. The guard keeps the second
    // tap from starting the music and the clock again.
    if (!m_running) {
        m_running = true;
        AudioManager& audio = AudioManager::getInstance();
        if (isPractice()) startPracticeMusic();
        else if (m_musicId == -1) m_musicId = audio.playAudio(m_song.MusicPath + m_song.MusicFile, false, -1);
        else audio.resumeAudio(m_musicId);
        // Device latency and the player's offset add up: 0.08 s and 20 ms make 0.10 s. The offset
        // is read from m_replay, where initData put either the player's own or the recorded one,
        // so a playback is judged with the recording's offset.
        m_clock.setHeardDelay(audio.audioOutputLatency() + m_replay.getReplay().audioOffsetMs / 1000.0);
        // From this frame on: the clock waits until the music is heard where the run stands.
        m_clock.start(engine::Clock::getInstance().monotonic());
        scheduleLoop();
    }
    // The bar slides out on the first start. A run going on after a stop has another state by
    // then, and moving the bar again would push it further down each time.
    if (game.getCurGameState() == GameStateNew) {
        if (engine::Node* bottom = seek(m_root, "Node_Bottom")) {
            const float by = (bottom->getPositionY() + 200.f) * engine::Director::getInstance().getContentScaleFactor();
            bottom->runAction(CommonMoveByAction(0.25f, engine::Vec2(0.f, -by)));
        }
        SdkTools::getInstance().setBannerAdVisible(false);
    }
    if (m_returnBtn) m_returnBtn->setVisible(false);
    showPauseButton(true);
    // Hiding is final: showColumnKeys leaves hints that were hidden once alone.
    if (m_columnKeys) m_columnKeys->setVisible(false);
    if (engine::Node* progress = seek(m_root, "Node_Progress")) progress->setVisible(true);
}

void GameScene::scheduleLoop()
{
    // onGameStart and onGameOver both ask for the loop; a second schedule would be a second
    // mainLoop per frame.
    if (!isScheduled(kLoopKey)) schedule([this](float dt) { mainLoop(dt); }, kLoopKey);
}

void GameScene::stopLoop() { unschedule(kLoopKey); }

void GameScene::mainLoop(float dt)
{
    GameManager& game = GameManager::getInstance();
    // Both bonus states are handled before the m_running test, because initBonusLayer sets
    // m_running to false. Behind that test the bonus round would never move.
    if (game.getCurGameState() == GameStateBonusOver) {
        stopLoop();
        onGameFinish();
        return;
    }
    if (game.getCurGameState() == GameStateBonus) {
        // The bonus has no music to follow, so it falls by frame time: speed 800 at 60 frames a
        // second is about 13.3 per frame.
        onGameBonus(getSpeed() * dt);
        return;
    }
    if (!m_running) return;
    // The clock goes first, since scrolling and the miss check both work from its time. Checking
    // before the update would judge rows on the previous frame.
    followClock();
    // Asked now but carried out at the end of the frame, so that rows are moved and judged first.
    // A miss or the end of the song returns before the pause happens.
    const bool replayPause = replayPauseDue();
    scrollRows();
    const LowestRow lowest = checkLowestRow();
    // A looping practice section starts over here and must be tested before the general end below,
    // which would end the run.
    if (m_IsSongFinished && m_rows.empty() && isPractice() && m_practice->loop && !m_section.empty()) {
        restartPracticeSection();
        return;
    }
    // The last row has been created, played and dropped. There is nothing to wind back, so 0 is
    // passed, and onGameOver tells this end from a miss by the same two conditions.
    if (m_IsSongFinished && m_rows.empty()) {
        placeProgress(100.f);
        stopForMiss(0.f);
        return;
    }
    if (lowest.missed) {
        // The miss is stored with the time at which it happened; stopForMiss rewinds the clock, so
        // the order cannot be swapped.
        m_replay.missed(m_clock.getTime());
        stopForMiss(lowest.windBack);
        return;
    }
    // Room for new rows appears only when one leaves, so refilling on other frames would find
    // nothing to do.
    if (lowest.dropped) refillRows();
    // A practice run has no bonus round.
    if (!isPractice() && static_cast<int>(m_bonusBlocks.size()) < m_bonusTarget) createBonusNode();
    if (replayPause) pauseForReplay();
}

void GameScene::followClock()
{
    if (isPractice()) followPracticeMusic();
    // Without music the clock is given no reading and has only the monotonic time to go by.
    const bool none = m_musicId == -1 || m_practiceMusicWaits;
    const auto reading = none ? std::nullopt : AudioManager::getInstance().audioPlaybackReading(m_musicId);
    m_clock.update(engine::Clock::getInstance().monotonic(), reading);
    onMusicPlayCallback();
}

void GameScene::scrollRows()
{
    const double before = m_fieldTime;
    m_fieldTime = m_clock.getTime() + m_visualLead;
    // Rows are placed from the song time each frame, so rounding never adds up. The step is for
    // long tiles alone, which need to know how far they moved.
    const float step = static_cast<float>((m_fieldTime - before) * getSpeed());
    for (const TileRow& row : m_rows) {
        // The tiles of a row share one chart time, so the first one gives the height for them all.
        const float y = rowY(rowTimeOnField(*row.front()), m_fieldTime);
        for (const auto& tile : row) {
            tile->setPositionY(y);
            tile->longTileUpdate(step);
        }
    }
}

GameScene::LowestRow GameScene::checkLowestRow()
{
    LowestRow result;
    if (m_rows.empty()) return result;
    TileRow& lowest = m_rows.front();
    TileNode* first = lowest.front().get();
    const bool allPlayed = std::all_of(lowest.begin(), lowest.end(), [](const auto& t) { return t->getIsPlayed(); });
    // Judged on the run's clock, where taps are judged too.
    const float y = rowY(rowTimeOnField(*first), m_clock.getTime());
    if (!allPlayed && y < -first->getContentSize().height) {
        // With a tile height of 300 the row counts as missed once its y is below -300, a full tile
        // past the bottom edge. Only the lowest row needs the check, since rows above it cannot
        // have left yet.
        result.missed = true;
        for (const auto& tile : lowest) {
            if (!tile->getIsPlayed()) tile->showMissed();
        }
        // The distance from the row back to the height where it is due. With the line at 400, rows
        // of 300, no offset and y at -310 it is 560. stopForMiss turns the same distance into
        // time.
        result.windBack = GameManager::getInstance().getPitchLineY() - playfield::rowHeight() * 0.5f -
                          GDataManager::getInstance().getOffset() - y;
        // This move is what the player sees; stopForMiss sets m_fieldTime back by the same
        // distance, so when the loop runs again the rows are placed where the move left them. It
        // lasts 0.5 s and is over before the relive offer comes after 1 s.
        for (const TileRow& row : m_rows) {
            for (const auto& tile : row) tile->runAction(engine::MoveBy::create(0.5f, engine::Vec2(0.f, result.windBack)));
        }
    } else if (allPlayed && y < -first->getTotalHeight()) {
        // A played row is kept until its total height is off the field, so a long tile does not
        // vanish while its tail is still showing.
        for (const auto& tile : lowest) tile->removeFromParent();
        m_rows.erase(m_rows.begin());
        result.dropped = true;
    }
    return result;
}

void GameScene::refillRows()
{
    const float sceneHeight = getContentSize().height;
    // Rows are created ahead up to one and a half scene heights, and at least six even if they are
    // spaced widely. createNormalTile returning false at the end of the chart is what ends the
    // loop when neither limit can be reached.
    while ((lastRowY() < sceneHeight * 1.5f || m_rows.size() < 6) && createNormalTile()) {}
}

void GameScene::stopForMiss(float windBack)
{
    // Also the end of the song, with nothing to wind back.
    if (m_running) {
        AudioManager::getInstance().pauseAudio(m_musicId);
        GameManager::getInstance().setCurGameState(GameStateStopped);
        m_running = false;
        m_clock.stop();
        stopLoop();
    }
    showPauseButton(false);
    const float v = getSpeed();
    // Distance becomes time: 560 at speed 800 is 0.7 s. Clock, field and music all go back by this
    // same amount, or the rows would no longer meet the music. A speed of zero or less winds back
    // nothing instead of dividing.
    const double seconds = v > 0.f ? windBack / v : 0.0;
    m_clock.rewind(seconds);
    m_fieldTime -= seconds;
    AudioManager::getInstance().reverseMusicTime(m_musicId, static_cast<float>(seconds));
    // The wait leaves time for the rows to glide back. The key also tells onGameResume that the
    // outcome is still open if the game returns from the background meanwhile.
    scheduleOnce([this](float elapsed) { delayGameOver(elapsed); }, 1.0f, kGameOverKey);
}

void GameScene::onMusicPlayCallback()
{
    AudioManager& audio = AudioManager::getInstance();
    // The length may not be known when the music has just started. It is asked for once per frame
    // until it is, and until then there is no progress and no star, as a percentage would divide
    // by zero.
    if (m_song.MusicDuration <= 0.f) {
        m_song.MusicDuration = audio.audioDuration(m_musicId);
        return;
    }
    // The music as heard, which goes on past the music's own end while the last rows leave.
    m_song.PlayTime = std::clamp(static_cast<float>(m_clock.getTime()), 0.f, m_song.MusicDuration);
    // With 45.3 s played of 150 s this is 30.2, enough for the first star. The stars use the exact
    // value, the bar the whole percent.
    const float p = m_song.PlayTime / m_song.MusicDuration * 100.f;
    placeProgress(static_cast<float>(static_cast<int>(p)));
    if (p >= 0.f && !m_progressLightShown) {
        m_progressLightShown = true;
        if (m_progressLight) {
            m_progressLight->runAction(CommonFadeInAction(3.f, [this] { playTimeline(m_progressLight, "LightScale", true); }));
        }
        auto* particles = dynamic_cast<engine::ParticleSystem*>(seek(m_root, "Particle_Light"));
        if (particles && !AccessibilitySettings::getReducedMotion()) particles->resetSystem();
    }
    // A practice run earns no stars.
    if (isPractice()) return;
    // In order, each reading the count the one before left: a jump past two marks earns both.
    checkStar(p, 30.f, 0);
    checkStar(p, 60.f, 1);
    checkStar(p, 90.f, 2);
}

bool GameScene::checkStar(float percent, float threshold, int stars)
{
    GameManager& game = GameManager::getInstance();
    // The count must match exactly, so each mark pays once: at 35 percent the first star raises
    // the count to 1, and on the next frame 1 no longer equals 0.
    if (percent < threshold || game.getStarNum() != stars) return false;
    game.updateStarNum();
    gameProgressStar();
    return true;
}

void GameScene::placeProgress(float percent)
{
    // The spark rides the head of the bar.
    auto* slider = dynamic_cast<engine::Slider*>(m_progress);
    if (!slider) return;
    // The head is placed from the percent read back from the slider, so it always stands where the
    // bar really ends: a bar 400 wide at 25 percent puts it at 100.
    slider->setPercent(static_cast<int>(percent));
    if (m_progressHead)
        m_progressHead->setPositionX(slider->getContentSize().width * static_cast<float>(slider->getPercent()) / 100.f);
}

void GameScene::setLabel(const char* name, const std::string& text) const { setNumberText(seek(m_root, name), text); }

int GameScene::playedPercent() const
{
    // Tiles against tiles: rows with two tiles would otherwise push a full run past 100.
    int tiles = 0;
    for (const SongTileData& row : m_song.TileList)
        tiles += static_cast<int>(std::count_if(row.Lanes.begin(), row.Lanes.end(), [](int lane) { return lane > 0; }));
    // Ten rows of which four have two tiles make 14 tiles; 7 played give 50. The multiplication
    // comes first, as an integer division before it would give 0 for any unfinished run. A chart
    // without tiles gives 0.
    return tiles > 0 ? m_PlayedTiles * 100 / tiles : 0;
}

void GameScene::onGamePause()
{
    // A run that has not started, is already paused or has just missed needs no pausing, and
    // recording a pause for it would put one into the replay that never happened.
    if (!m_running) return;
    // A playback stopped by the background goes on by itself when the game comes back.
    if (m_isPlayback) m_playbackInterrupted = true;
    else m_replay.paused(m_clock.getTime());
    AudioManager::getInstance().pauseAudio(m_musicId);
    GameManager::getInstance().setCurGameState(GameStateStopped);
    m_running = false;
    // The clock stops with the music, so the time in the background does not count as song time
    // and the rows stand still.
    m_clock.stop();
    stopLoop();
    showPauseButton(false);
}

void GameScene::onGameResume()
{
    GameManager& game = GameManager::getInstance();
    // Nothing is resumed unless a pause or a miss stopped the run; a return from the background
    // before the start leaves the scene as it is.
    if (game.getCurGameState() != GameStateStopped) return;
    // In the player's own run the music stays silent here. It goes on when the marked row is
    // tapped and onGameStart resumes it.
    AudioManager::getInstance().pauseAudio(m_musicId);
    game.setCurGameState(GameStateResumed);
    // After a miss the relive offer decides how the run goes on; a tap on a marked row now
    // would start the music under the offer.
    // Back from the background under the pause overlay: its resume marks the row.
    if (isScheduled(kGameOverKey) || reliveOfferShown() || m_pauseLayer) return;
    // When a playback goes on by itself there is no player to tap a marked row, so none is marked.
    if (resumePlayback()) return;
    onGameRelive();
}

void GameScene::onGameRelive()
{
    // The row to mark is the lowest one with a tile left to play: after a miss that is the
    // missed row, even when one of its two tiles was tapped; back from the background the
    // lowest rows may be played already. A played tile can never be tapped again: it stays unmarked.
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [](const TileRow& tiles) {
        return std::any_of(tiles.begin(), tiles.end(), [](const auto& tile) { return !tile->getIsPlayed(); });
    });
    if (row == m_rows.end()) return;
    for (const auto& tile : *row) {
        if (tile->getIsPlayed()) continue;
        // Start mode is what lets onBlockTouchCheck accept the tile while the field stands, and
        // onBlockTouchStarted then calls onGameStart. The listener is needed too, as the row may
        // not have been reached before the stop.
        tile->setEnableTouch(true);
        tile->enableStartMode();
        tile->addListener();
    }
}

void GameScene::onReturnBtnClick(engine::Ref*)
{
    SdkTools& sdk = SdkTools::getInstance();
    sdk.logFBParamsEvent("click_Return", {{"page", "Prepare"}});
    // Switched off at once, so that a second press while the ad is coming up cannot leave the
    // scene twice.
    if (auto* button = dynamic_cast<engine::Widget*>(m_returnBtn)) button->setTouchEnabled(false);
    if (isPractice()) {
        leavePractice();
        return;
    }
    // Captures nothing and calls a static method, so the ad may answer after this scene has gone.
    auto leave = [](int) { leaveToMenu(); };
    if (sdk.isFullAdLoaded()) sdk.showFullAd(leave);
    else leave(0);
}

void GameScene::leaveToMenu()
{
    Navigation& nav = Navigation::getInstance();
    if (!GDataManager::getInstance().getIsChallenge()) {
        nav.replaceScene(Destination::Home);
        return;
    }
    NavigationArgs args;
    args.from = Destination::Play;
    nav.replaceScene(Destination::Challenge, args);
}

bool GameScene::isPauseKey(engine::KeyCode code)
{
    return code == engine::KeyCode::Escape || code == engine::KeyCode::Back || code == engine::KeyCode::Space ||
           code == engine::KeyCode::PadStart;
}

void GameScene::onPauseKey()
{
    if (m_pauseLayer) m_pauseLayer->onResumeBtnClick();
    else onPauseBtnClick(nullptr);
}

void GameScene::showColumnKeys()
{
    // Hints are for the start only: once the song runs they are gone for good.
    if (!m_root || GameManager::getInstance().getCurGameState() != GameStateNew) return;
    // Hints that exist but are hidden were put away by onGameStart and must not come back with the
    // next key.
    if (m_columnKeys && !m_columnKeys->isVisible()) return;
    if (!m_columnKeys) {
        m_columnKeys = ColumnHints::create(GameManager::getInstance().getPitchLineY() - playfield::rowHeight() * 0.35f);
        m_root->addChild(m_columnKeys);
    }
    m_columnKeys->showFor(engine::ColumnKeys::getInstance().getLastInput());
}

void GameScene::showPauseButton(bool shown)
{
    if (m_pauseBtn) m_pauseBtn->setVisible(shown);
}

void GameScene::onPauseBtnClick(engine::Ref*)
{
    // A playback has no pause overlay: the button ends it instead.
    if (m_isPlayback) {
        stopPlayback();
        return;
    }
    if (!m_running || m_pauseLayer) return;
    // The run is stopped before the overlay is created, and it must be stopped: the Resume choice
    // looks for GameStateStopped to decide which way to go on.
    onGamePause();
    GamePauseLayer* layer = GamePauseLayer::createLayer();
    if (!layer) return;
    m_pauseLayer = layer;
    layer->setChoiceCallback([this](GamePauseLayer::Choice choice) { onPauseLayerChoice(choice); });
    addChild(layer, 1000);
}

void GameScene::onPauseLayerChoice(GamePauseLayer::Choice choice)
{
    // Cleared before the choice is handled, because onGameResume returns without marking a row
    // while m_pauseLayer is set, and the run could then not go on.
    m_pauseLayer = nullptr;
    switch (choice) {
    case GamePauseLayer::Choice::Resume:
        // As after the background: the music waits for a tap on the marked row. A trip to the
        // background under the overlay has taken the resume already.
        if (GameManager::getInstance().getCurGameState() == GameStateStopped) onGameResume();
        else onGameRelive();
        break;
    case GamePauseLayer::Choice::Restart:
        if (isPractice()) {
            NavigationArgs args;
            // The settings are copied into the arguments, since this scene and its m_practice go
            // away with the change.
            args.practice = *m_practice;
            Navigation::getInstance().replaceScene(Destination::Practice, args);
        } else {
            Navigation::getInstance().replaceScene(Destination::Play);
        }
        break;
    case GamePauseLayer::Choice::Home:
        if (isPractice()) leavePractice();
        else leaveToMenu();
        break;
    }
}

void GameScene::updateGameScore(int points)
{
    GameManager& game = GameManager::getInstance();
    game.setGameScore(game.getGameScore() + points);
    setLabel("AtlasLabel_Score", format("%d", game.getGameScore()));
    zoom(seek(m_root, "AtlasLabel_Score"), m_scoreScale);
}

void GameScene::showGameState()
{
    GameManager& game = GameManager::getInstance();
    const int state = game.getGamePlayState();
    // Each judgement goes into the recording as it is shown, so a replay carries the results along
    // with the input.
    m_replay.judged(state);
    auto show = [&](engine::Node* node) {
        setNumberText(seek(node, "AtlasLabel_Count"), format("%d", game.getStateCount()));
        playTimeline(node, format("PlayStateAction%d", state), false);
    };
    // The first judgement of a streak shows its own node and hides the other two. From the second
    // on the right node is already visible, so only its count and its clip are renewed.
    if (game.getStateCount() < 2) {
        for (int i = 1; i <= 3; ++i) {
            engine::Node* node = seek(m_root, format("Node_PlayState%d", i));
            if (!node) break;
            node->setVisible(false);
            if (i != state) continue;
            node->setVisible(true);
            show(node);
        }
    } else if (engine::Node* node = seek(m_root, format("Node_PlayState%d", state))) {
        show(node);
    }
}

void GameScene::gameProgressStar()
{
    engine::Node* from = seek(m_root, "Node_StarPos");
    // The star count was raised before this call, so it names the star just earned: the second
    // star flies to Img_CurStar2.
    engine::Node* to = seek(m_root, format("Img_CurStar%d", GameManager::getInstance().getStarNum()));
    engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("game_img_star.png");
    // An empty sprite still flies and lands when the picture is lacking. The landing is what
    // lights the star and pays its coins, so it must not be skipped.
    if (!star) star = engine::Sprite::create();
    const engine::Vec2 start =
        from ? from->convertToWorldSpace(engine::Vec2()) : engine::Vec2(playfield::width() * 0.5f, playfield::height() * 0.5f);
    const engine::Vec2 end = to ? to->convertToWorldSpaceAR(engine::Vec2()) : start;
    star->setScale(0.f);
    star->setPosition(start);
    addChild(star, 100);
    star->runAction(GameStarOutAction(end, [this, star] { onProgressStarActionDone(star); }));
}

void GameScene::onProgressStarActionDone(engine::Node* sprite)
{
    // This runs from the sprite's own action. Removing the sprite could destroy it in the middle
    // of the call, so a reference is held until the method ends.
    engine::RefPtr<engine::Node> keep(sprite);
    sprite->removeFromParent();
    GameManager& game = GameManager::getInstance();
    const int stars = game.getStarNum();
    if (stars <= 2) {
        // Fading out the picture in front uncovers the next: the first star removes Img_GameBg1
        // and the second Img_GameBg2. The third star fades nothing, so the last picture stays.
        if (engine::Node* bg = seek(m_root, format("Img_GameBg%d", stars))) bg->runAction(CommonFadeOutAction(1.f));
        // Floating, bouncing shapes are motion: none while it is reduced.
        if (!isScheduled(kEffectKey) && !AccessibilitySettings::getReducedMotion())
            schedule([this](float dt) { updateAnimation(dt); }, 0.5f, kEffectKey);
    }
    if (auto* star = dynamic_cast<engine::ImageView*>(seek(m_root, format("Img_CurStar%d", stars))))
        star->loadTexture("game_img_star.png", engine::TextureResType::Plist);
    engine::Node* shadow = seek(m_root, format("Img_StarShadow%d", stars));
    // The burst behind a landing star is a flash.
    if (shadow && !AccessibilitySettings::getReducedMotion()) {
        shadow->setVisible(true);
        shadow->runAction(GameStarShadowAction());
    }
    // Five coins for each star, paid on landing and not when the mark is passed.
    game.updateCoinNum(5);
}

void GameScene::onAccessibilityChanged()
{
    BaseScene::onAccessibilityChanged();
    fieldcomfort::showPlate(m_bgPanel);
    // Tiles and coin blocks already on the field chose their look when they were created, so each
    // is told to choose again; new ones pick up the setting by themselves.
    for (const TileRow& row : m_rows) {
        for (const auto& tile : row) tile->refreshLook();
    }
    for (const auto& block : m_bonusBlocks) {
        if (auto* image = dynamic_cast<engine::ImageView*>(block.get()))
            image->loadTexture(fieldcomfort::coinBlockFrame(), engine::TextureResType::Plist);
    }
    // Takes effect in the middle of a run. Turning the setting off again starts nothing here; the
    // shapes come back when a later star lands and schedules them.
    if (AccessibilitySettings::getReducedMotion()) {
        unschedule(kEffectKey);
        stopEffects();
    }
}

void GameScene::updateAnimation(float)
{
    engine::RefPtr<engine::Sprite> sprite;
    // Sprites that have faded out are reused. They remain children of the background panel while
    // in the pool, so a reused one is not added again.
    if (!m_effectPool.empty()) {
        sprite = m_effectPool.back();
        m_effectPool.pop_back();
    } else {
        sprite = engine::Sprite::createWithSpriteFrameName(format("game_img_effect_%d.png", m_song.CountryId));
        if (!sprite || !m_bgPanel) return;
        m_bgPanel->addChild(sprite.get());
        if (m_effectSize.width <= 0.f) m_effectSize = sprite->getContentSize();
    }
    m_effectsInUse.push_back(sprite);
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const float x = random01() * visible.width;
    const float y = random01() * visible.height;
    sprite->setPosition(x, y);
    float factor = random01();
    if (factor == 0.f) factor = 0.1f;
    // The scale comes out as the factor itself: a width of 80 and a factor of 0.5 give 40 / 80.
    // The 1 stands in for a missing width to avoid dividing by zero.
    const float base = m_effectSize.width > 0.f ? m_effectSize.width : 1.f;
    const float size = m_effectSize.width * factor;
    sprite->setScale(size / base);
    // A sprite from the pool still has the opacity and rotation of its last flight, so both are
    // reset before the new one.
    sprite->setOpacity(0);
    sprite->setRotation(0.f);

    // A plain pointer, because the sprite owns the action that holds this callback; a counted
    // reference in it would keep the two alive through each other.
    engine::Sprite* raw = sprite.get();
    auto* fade = engine::Sequence::create(
        engine::FadeIn::create(3.f), engine::FadeOut::create(10.f), engine::CallFunc::create([this, raw] {
            auto it = std::find_if(m_effectsInUse.begin(), m_effectsInUse.end(), [raw](const auto& s) { return s.get() == raw; });
            if (it == m_effectsInUse.end()) return;
            m_effectPool.push_back(*it);
            m_effectsInUse.erase(it);
            // The fade takes 13 s, but the move lasts 21 s and the pulses longer still. Without
            // this stop they would go on steering a sprite that was already handed out again.
            raw->stopAllActions();
        }));
    engine::FiniteTimeAction* move = nullptr;
    // With one star the shapes rise by 200 while turning; after that they wander across the screen
    // and pulse.
    if (GameManager::getInstance().getStarNum() == 1) {
        move = engine::Sequence::create(engine::DelayTime::create(1.f),
                                        engine::Spawn::create(engine::RotateBy::create(10.f, 100.f),
                                                              engine::MoveTo::create(20.f, engine::Vec2(x, y + 200.f))));
    } else {
        // Keeps each direction at least 0.5 from zero, so that a shape crosses at least half the
        // screen on both axes: 0.2 becomes 0.7, -0.1 becomes -0.6 and 0.8 stays.
        auto push = [](float value) {
            if (value >= 0.f && value < 0.5f) return value + 0.5f;
            if (value < 0.f && value > -0.5f) return value - 0.5f;
            return value;
        };
        const float a = push(random01() * 2.f - 1.f);
        const float b = push(random01() * 2.f - 1.f);
        auto* pulse = engine::Sequence::create(
            engine::EaseBounceIn::create(engine::Sequence::create(engine::ScaleTo::create(0.1f, sprite->getScale() * 1.2f),
                                                                  engine::ScaleTo::create(0.1f, sprite->getScale()))),
            engine::DelayTime::create(2.f));
        move = engine::Spawn::create(
            engine::Sequence::create(engine::DelayTime::create(1.f),
                                     engine::MoveTo::create(20.f, engine::Vec2(x + a * visible.width, y + b * visible.height))),
            engine::Sequence::create(engine::DelayTime::create(random01() * 3.f), engine::Repeat::create(pulse, 100)));
    }
    sprite->runAction(engine::Spawn::create(fade, move));
}

void GameScene::stopEffects()
{
    // The pool has to be emptied too, since its sprites are invisible but still children of the
    // panel. A fade callback that still came afterwards would find its sprite in neither list and
    // do nothing.
    for (const auto& sprite : m_effectsInUse) sprite->removeFromParent();
    for (const auto& sprite : m_effectPool) sprite->removeFromParent();
    m_effectsInUse.clear();
    m_effectPool.clear();
}

void GameScene::delayGameOver(float)
{
    m_running = false;
    onGameOver();
}

void GameScene::onGameOver()
{
    if (isPractice()) {
        onPracticeOver();
        return;
    }
    GameManager& game = GameManager::getInstance();
    // The same test as in mainLoop: true means that the song was played to its end, false that a
    // row was missed and the run may be relived.
    if (m_IsSongFinished && m_rows.empty()) {
        if (auto* particles = dynamic_cast<engine::ParticleSystem*>(seek(m_root, "Particle_Light"))) particles->stopSystem();
        // The bonus round pays coins but scores nothing: a replay ends before it.
        if (game.getStarNum() < 3 || m_isPlayback) {
            onGameFinish();
        } else {
            initBonusLayer();
            // stopForMiss ended the loop, and the bonus round needs it again to move its blocks.
            scheduleLoop();
        }
        return;
    }
    if (m_isPlayback) {
        // A replay relives where its run did, without an offer or a price.
        const Replay* playback = ReplayPlayback::getInstance().getReplay();
        const auto relives = !playback ? 0
                                       : std::count_if(playback->events.begin(), playback->events.end(),
                                                       [](const ReplayEvent& e) { return e.kind == ReplayEvent::Kind::Relive; });
        if (m_replay.getRelives() < relives) onReliveLayerClose(false);
        else onGameFinish();
        return;
    }
    const int p = game.getReliveCount();
    const bool novice = GDataManager::getInstance().getIsNovice();
    const bool video = SdkTools::getInstance().isRewardAdLoaded();
    // After three relives the run ends without an offer, except for a novice, who has no such
    // limit.
    if (p >= 3 && !novice) {
        onGameFinish();
        return;
    }
    ReliveType type = ReliveTypeCoin;
    int price = 0;
    // A novice never pays: the price stays 0, so the coin check below always lets the offer
    // through. The first offer is of the coin kind, later ones are videos when one is loaded.
    if (novice) {
        type = p >= 1 && video ? ReliveTypeVideo : ReliveTypeCoin;
    } else {
        type = video ? ReliveTypeVideo : ReliveTypeCoin;
        price = GameReliveLayer::relivePrice();
    }
    // An offer the player cannot afford is not shown; the run ends instead.
    if (type == ReliveTypeCoin && LocalDataManager::getInstance().getCurUserData().Coin < price) {
        onGameFinish();
        return;
    }
    GameReliveLayer* layer = GameReliveLayer::createLayer(type, playedPercent());
    if (!layer) {
        onGameFinish();
        return;
    }
    layer->setTag(kReliveLayerTag);
    // A video's answer can come late; the scene may be gone by then.
    engine::WeakRef<GameScene> self(this);
    layer->setLayerCloseCallback([self](bool finish) {
        if (GameScene* scene = self.get()) scene->onReliveLayerClose(finish);
    });
    addChild(layer, 1000);
}

void GameScene::onReliveLayerClose(bool finish)
{
    if (finish) {
        onGameFinish();
        return;
    }
    // The clock was already wound back by stopForMiss, so the relive is stored at the time from
    // which the run goes on.
    m_replay.relived(m_clock.getTime());
    SdkTools::getInstance().setBannerAdVisible(false);
    onGameRelive();
}

void GameScene::onGameFinish()
{
    unschedule(kEffectKey);
    stopEffects();
    GameManager& game = GameManager::getInstance();
    // Closes the recording. From here recordsInput refuses further input, and
    // onExitTransitionDidStart sees a finished replay and writes its file.
    m_replay.finish(game.getGameScore(), game.getStarNum());
    if (m_isPlayback) {
        // A playback only hands over its outcome, to be handled with the replay. It returns before
        // the result is stored, so watching pays nothing.
        ReplayPlayback::getInstance().finish(m_replay.getReplay().outcome);
        return;
    }
    // The run is decided: it is stored now, before any interstitial or transition, and the
    // result screen only shows it.
    RunResult::store(true);
    if (LocalDataManager::getInstance().getCurUserData().PlayCount <= 1 && m_song.SongId == 50) {
        GDataManager::getInstance().setBtnClickEnable(true);
        onFullAdVideoClose(0, 0.f);
        return;
    }
    SdkTools& sdk = SdkTools::getInstance();
    if (sdk.isFullAdLoaded()) {
        // A counted reference, unlike the weak one for the relive offer: the scene must outlive
        // the ad, because its answer is what opens the result screen.
        engine::RefPtr<GameScene> self(this);
        sdk.showFullAd([self](int result) { self->onFullAdVideoClose(result, 0.15f); });
    } else {
        GDataManager::getInstance().setBtnClickEnable(true);
        onFullAdVideoClose(0, 0.15f);
    }
}

// The ad's result is ignored, as the result screen follows either way. The delay is passed on to
// that screen for its stars.
void GameScene::onFullAdVideoClose(int, float delay)
{
    SdkTools::getInstance().logFBParamsEvent("adi_show_success", {{"previousa_actions", "Complete"}});
    NavigationArgs args;
    args.starDelay = delay;
    const bool challenge = GDataManager::getInstance().getIsChallenge();
    Navigation::getInstance().replaceScene(challenge ? Destination::ChallengeResult : Destination::SongResult, args);
}

void GameScene::createBonusNode()
{
    engine::Node* bonus = seek(m_root, "Node_Bonus");
    if (!bonus) return;
    const int k = static_cast<int>(m_bonusBlocks.size());
    // Blocks alternate between the columns, two to a row: 0 and 2, then 1 and 3. Block 5 goes to
    // column 2, centred at 0.625 of the width, in the third row. All start above the top edge, so
    // they stay out of sight until the bonus round lets them fall.
    static constexpr int kColumns[] = {0, 2, 1, 3};
    const int column = kColumns[k % 4];
    const float row = playfield::rowHeight();
    const float w = playfield::tileWidth();
    auto* block = engine::ImageView::create(fieldcomfort::coinBlockFrame(), engine::TextureResType::Plist);
    if (!block) return;
    const engine::Size image = block->getTextureSize();
    block->setScale9Enabled(true);
    block->setCapInsets(engine::Rect(0.f, 20.f, image.width, 45.f));
    block->ignoreContentAdaptWithSize(false);
    block->setContentSize(engine::Size(w, row));
    block->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    block->setPosition(playfield::width() * 0.125f * static_cast<float>(2 * column + 1),
                       playfield::height() + row * static_cast<float>(k / 2));
    if (auto* shine = engine::ImageView::create("game_img_coin_block2.png", engine::TextureResType::Plist)) {
        shine->ignoreContentAdaptWithSize(false);
        shine->setContentSize(engine::Size(w, row));
        shine->setAnchorPoint(engine::Vec2(0.f, 1.f));
        shine->setPosition(0.f, row);
        block->addChild(shine);
    }
    if (engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("game_img_coin_icon.png")) {
        coin->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        coin->setPosition(w * 0.5f, row * 0.5f);
        coin->setScale(engine::Director::getInstance().getContentScaleFactor());
        block->addChild(coin);
    }
    engine::Node* title = seek(bonus, "Img_Bonus");
    // One below the title, so that blocks pass behind it.
    bonus->addChild(block, title ? title->getLocalZOrder() - 1 : 0);
    m_bonusBlocks.emplace_back(block);
}

void GameScene::initBonusLayer()
{
    GameManager& game = GameManager::getInstance();
    // During the intro mainLoop finds neither a bonus state it handles nor m_running set, so the
    // blocks wait until onBonusActionDone switches to GameStateBonus.
    game.setCurGameState(GameStateBonusIntro);
    m_running = false;
    showPauseButton(false);
    m_BonusCoinNum = 0;
    m_bonusCounted = 0;
    if (engine::Node* node = seek(m_root, "Node_Game")) node->setVisible(false);
    if (m_tileLayer) m_tileLayer->setVisible(false);
    initListener();
    if (engine::Node* bonus = seek(m_root, "Node_Bonus")) {
        bonus->setVisible(true);
        bonus->setPositionY(bonus->getPositionY() + GDataManager::getInstance().getTopOffset());
    }
    engine::Node* title = seek(m_root, "Img_Bonus");
    if (title) {
        title->setScale(0.f);
        title->runAction(GameBonusAction([this] { onBonusActionDone(); }));
    } else {
        // Without a title there is no animation to end the intro, so the round begins at once;
        // otherwise it would wait forever.
        onBonusActionDone();
    }
    AudioManager::getInstance().playAudio("game_success.mp3", false, -1);
    if (engine::Node* coin = seek(m_root, "Img_BonusCoin")) m_coinScale = coin->getScale();
}

void GameScene::initListener()
{
    if (m_bonusListener) return;
    m_bonusListener = engine::EventListenerTouchOneByOne::create();
    // Touches are kept from whatever lies below, so a tap on a coin block presses nothing else.
    m_bonusListener->setSwallowTouches(true);
    m_bonusListener->onTouchBegan = [this](engine::Touch* touch) { return onBonusTouchBegan(touch); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_bonusListener.get(), this);
}

void GameScene::onBonusActionDone() { GameManager::getInstance().setCurGameState(GameStateBonus); }

bool GameScene::onBonusTouchBegan(engine::Touch* touch)
{
    for (const auto& block : m_bonusBlocks) {
        if (!block->isVisible() || !block->getParent()) continue;
        // Compared where the blocks are drawn: their parent carries the screen's offsets.
        const engine::Vec2 local = block->getParent()->convertToNodeSpace(touch->getLocation());
        const engine::Rect box = block->getBoundingBox();
        const float w = box.size.width;
        const float h = box.size.height;
        // A quarter is added on every side, as moving blocks are hard to hit: a block 180 wide at
        // x 100 takes touches from 55 to 325. The grown areas can overlap, and the loop does not
        // stop at the first hit, so one touch can catch several blocks.
        const engine::Rect grown(box.origin.x - w / 4.f, box.origin.y - h / 4.f, w * 1.5f, h * 1.5f);
        if (!grown.containsPoint(local)) continue;
        // Hidden at once, so that it is neither caught again nor counted as fallen by onGameBonus.
        // It is counted when its coin lands.
        block->setVisible(false);
        m_tappedBlocks.push_back(block);
    }
    return true;
}

void GameScene::onGameBonus(float step)
{
    // One caught block per frame is turned into a flying coin; with several caught by one touch,
    // the others wait in the queue for the next frames.
    if (!m_tappedBlocks.empty()) {
        engine::RefPtr<engine::Node> block = m_tappedBlocks.front();
        m_tappedBlocks.pop_front();
        block->setVisible(false);
        engine::Node* parent = block->getParent();
        engine::Node* target = seek(m_root, "Img_BonusCoin");
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("game_img_coin_icon.png");
        if (!coin) coin = engine::Sprite::create();
        coin->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        coin->setScale(engine::Director::getInstance().getContentScaleFactor());
        // The block is anchored at its bottom centre, so half its height is added to start the
        // coin in its middle.
        coin->setPosition(block->getPosition() + engine::Vec2(0.f, block->getContentSize().height * 0.5f));
        if (parent) parent->addChild(coin, 10);
        const engine::Vec2 end =
            target && parent ? parent->convertToNodeSpace(target->convertToWorldSpaceAR(engine::Vec2())) : coin->getPosition();
        coin->runAction(GameBonusCoinAction(end, [this, coin] { onCoinFlyActionDone(coin); }));
    }
    for (const auto& block : m_bonusBlocks) {
        if (!block->isVisible()) continue;
        block->setPositionY(block->getPositionY() - step);
        // A block that leaves uncaught counts as done here, a caught one in onCoinFlyActionDone.
        // Each block is counted exactly once, which is what lets the round end.
        if (block->getPositionY() <= -block->getContentSize().height) {
            block->setVisible(false);
            ++m_bonusCounted;
        }
    }
    // Counted against the blocks that exist: a song too short to make them all still ends.
    if (m_bonusCounted >= static_cast<int>(m_bonusBlocks.size())) GameManager::getInstance().setCurGameState(GameStateBonusOver);
}

void GameScene::onCoinFlyActionDone(engine::Node* sprite)
{
    // As with the progress star, the sprite is removed from within its own action and must be held
    // until the end.
    engine::RefPtr<engine::Node> keep(sprite);
    if (engine::Node* coin = seek(m_root, "Img_BonusCoin")) {
        coin->stopAllActions();
        zoom(coin, m_coinScale);
    }
    AudioManager::getInstance().playAudio("coin_reward_simple.mp3", false, -1);
    GameManager::getInstance().updateCoinNum(1);
    ++m_BonusCoinNum;
    sprite->removeFromParent();
    setLabel("Text_BonusCoin", format("%d", m_BonusCoinNum));
    // Counted on landing, not on the tap, so the round cannot end and leave the scene while a coin
    // is still in the air and unpaid.
    ++m_bonusCounted;
}

} // namespace melodrift
