// The play scene: rows of tiles stream down at the song's speed above a start tile, taps are
// judged and scored, stars follow the music, a miss winds field and music back, and a finished
// run goes through the bonus round to the result.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameClock.h"
#include "game/core/PracticeSettings.h"
#include "game/gameplay/ColumnHints.h"
#include "game/gameplay/GamePauseLayer.h"
#include "game/gameplay/PracticeSection.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/TileNode.h"
#include "game/storage/SongData.h"
#include "game/ui/BaseScene.h"

#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace engine {
class ImageView;
class Touch;
} // namespace engine

namespace melodrift {

class GameScene : public BaseScene {
public:
    using TileRow = std::vector<engine::RefPtr<TileNode>>;

    static GameScene* createScene();
    // A practice run of the current song: no coins, stars, record or replay; it goes back to
    // the screen below it when it ends or is left.
    static GameScene* createPracticeScene(const PracticeSettings& settings);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void initData() override;
    void initRes() override;
    void screenAdaptation() override {}

    void mainLoop(float dt);
    void updateAnimation(float dt);
    // The palette, the plate and the effects follow the comfort switches at once.
    void onAccessibilityChanged() override;

    void onBlockTouchStarted(TileNode* tile);
    bool onBlockTouchCheck(TileNode* tile);
    void onBlockTouchEnded(TileNode* tile);
    // A column key (engine::ColumnKeys) at its time stamp: plays that column's tile on the line.
    void onColumnKey(int column, bool pressed, double eventTime);
    void showGameState();
    void updateGameScore(int points);

    void onGamePause();
    void onGameResume();
    void onGameStart();
    void onGameRelive();
    void onMusicPlayCallback();
    void createStartTile();
    bool createNormalTile();
    TileRow getNextTilesList();
    void onReturnBtnClick(engine::Ref* sender);
    // While running: stops the run as a trip to the background does and shows the pause overlay.
    void onPauseBtnClick(engine::Ref* sender);
    void onPauseLayerChoice(GamePauseLayer::Choice choice);
    GamePauseLayer* getPauseLayer() const { return m_pauseLayer.get(); }

    void gameProgressStar();
    void onProgressStarActionDone(engine::Node* sprite);
    void delayGameOver(float dt);
    void onGameOver();
    void onReliveLayerClose(bool finish);
    void onGameFinish();
    void onFullAdVideoClose(int result, float delay);

    void createBonusNode();
    void initBonusLayer();
    void initListener();
    bool onBonusTouchBegan(engine::Touch* touch);
    void onBonusActionDone();
    void onGameBonus(float step);
    void onCoinFlyActionDone(engine::Node* sprite);

    virtual int getBonusCoinNum() const { return m_BonusCoinNum; }
    virtual void setBonusCoinNum(int value) { m_BonusCoinNum = value; }
    virtual bool getIsSongFinished() const { return m_IsSongFinished; }
    virtual void setIsSongFinished(bool value) { m_IsSongFinished = value; }
    virtual int getPlayedTiles() const { return m_PlayedTiles; }
    virtual void setPlayedTiles(int value) { m_PlayedTiles = value; }

    // What the autoplayer and tests look at: the rows on the field (lowest first), the bonus
    // blocks, the song, the music id and whether the field scrolls.
    const std::vector<TileRow>& getTileRows() const { return m_rows; }
    const std::vector<engine::RefPtr<engine::Node>>& getBonusBlocks() const { return m_bonusBlocks; }
    const SongData& getSong() const { return m_song; }
    int getMusicId() const { return m_musicId; }
    bool isRunning() const { return m_running; }
    // Design pixels per second: a replay's own while one plays back.
    float getSpeed() const;
    // The run's clock, and the song time the rows are drawn at.
    const GameClock& getClock() const { return m_clock; }
    double getFieldTime() const { return m_fieldTime; }
    // A row's chart time: when it reaches the line (the start tile's row at 0).
    static double rowTime(const TileNode& tile);
    // This run's recording so far.
    const ReplayRecorder& getReplayRecorder() const { return m_replay; }
    // Playing a replay back (GameSceneWatch.cpp): the field stops at songTime as the recorded
    // run's did for a pause or the background, and waits on its marked row; the stops made so far.
    void pauseReplayAt(double songTime) { m_replayPauseAt = songTime; }
    int getReplayPauses() const { return m_replayPauses; }
    bool isPractice() const { return m_practice.has_value(); }
    // The rows practised and their lead-in; empty outside practice.
    const PracticeSection& getPracticeSection() const { return m_section; }

protected:
    GameScene() = default;

private:
    // What the lowest row did this frame.
    struct LowestRow {
        bool missed = false;
        bool dropped = false;
        // How far a miss winds the field back up.
        float windBack = 0.f;
    };

    // The steps of mainLoop, in order.
    void followClock();
    void scrollRows();
    LowestRow checkLowestRow();
    void refillRows();
    void stopForMiss(float windBack);

    // A row's time on this run's field: the start tile stands where the clock starts.
    double rowTimeOnField(const TileNode& tile) const;
    // The chart row after the last one this run plays.
    int rowLimit() const;

    // Practice (GameScenePractice.cpp), called from the steps above when isPractice().
    void initPractice();
    void showPracticeLabel();
    void logPracticeStart() const;
    // Starts or resumes the stretched music, or lets it wait while the clock is before it.
    void startPracticeMusic();
    // Each frame before the clock follows the music: starts waiting music, ticks the lead-in.
    void followPracticeMusic();
    // A looped section starts over from its lead-in, without stopping.
    void restartPracticeSection();
    // After a miss the marked row waits for a tap; at the end the run goes back.
    void onPracticeOver();
    void leavePractice();

    // Where a row of that chart time stands when the clock reads songTime.
    float rowY(double time, double songTime) const;
    float lastRowY() const { return rowY(m_lastRowTime, m_fieldTime); }
    // How far the field has moved down, since the rows were placed, at an input event's time.
    float fieldShiftAt(double eventTime) const;
    void scheduleLoop();
    void showPauseButton(bool shown);
    // The column keys or the pad's buttons, faint under the columns until the start, by the
    // player's last input.
    void showColumnKeys();
    // Escape, back and space: pause a running song, or resume from the overlay.
    static bool isPauseKey(engine::KeyCode code);
    void onPauseKey();
    // Home, or the challenge calendar in a challenge run.
    static void leaveToMenu();
    void stopLoop();
    void stopEffects();
    void placeProgress(float percent);
    // Keeps "Tap the start tile" under the start tile when a banner has raised it.
    void placeStartTip();
    void setLabel(const char* name, const std::string& text) const;
    bool checkStar(float percent, float threshold, int stars);
    int playedPercent() const;
    // Touches and keys of the run itself go into the replay: not the bonus round, the relive
    // offer or what follows the end.
    bool recordsInput() const;
    bool reliveOfferShown() const;
    void recordTouch(ReplayEvent::Kind kind, const engine::Touch& touch);
    // Watching a replay (GameSceneWatch.cpp).
    void showReplayBadge();
    // True when the clock has reached the recorded pause: it is put back to that time.
    bool replayPauseDue();
    void pauseForReplay();
    // Back from the background in a playback: runs on at once; false when not a playback.
    bool resumePlayback();
    // The pause button or key while watching: the watching ends.
    void stopPlayback();

    engine::Node* m_root = nullptr;
    engine::Node* m_bgPanel = nullptr;
    engine::Node* m_tileLayer = nullptr;
    engine::Node* m_returnBtn = nullptr;
    engine::Node* m_pauseBtn = nullptr;
    engine::RefPtr<GamePauseLayer> m_pauseLayer;
    ColumnHints* m_columnKeys = nullptr;
    engine::Node* m_progress = nullptr;
    engine::Node* m_progressLight = nullptr;
    // Found once: the per-frame loop looks nothing up.
    engine::Node* m_progressHead = nullptr;
    float m_scoreScale = 1.f;
    float m_coinScale = 1.f;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_bonusListener;
    engine::RefPtr<engine::EventListenerKeyboard> m_keyListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_replayListener;
    ReplayRecorder m_replay;
    bool m_isPlayback = false;
    // The played-back run's scroll speed; 0 when none plays.
    float m_playbackSpeed = 0.f;
    std::optional<double> m_replayPauseAt;
    int m_replayPauses = 0;
    bool m_playbackInterrupted = false;
    // The tile each held column key plays, so its release ends a hold.
    std::array<engine::RefPtr<TileNode>, 4> m_keyHolds;
    SongData m_song;
    std::vector<TileRow> m_rows;
    int m_musicId = -1;
    int m_bonusTarget = 0;
    std::vector<engine::RefPtr<engine::Node>> m_bonusBlocks;
    std::deque<engine::RefPtr<engine::Node>> m_tappedBlocks;
    int m_bonusCounted = 0;
    engine::RefPtr<TileNode> m_startTile;
    bool m_running = false;
    GameClock m_clock;
    // The song time the rows stand at: the clock's, ahead by the visual offset while it runs.
    double m_fieldTime = 0.0;
    // Where a row of chart time 0 stands at song time 0: the start tile's place.
    float m_fieldZeroY = 0.f;
    // The visual offset: the picture reaches the eye this much later, so the field leads.
    double m_visualLead = 0.0;
    bool m_progressLightShown = false;
    bool m_IsSongFinished = false;
    int m_PlayedTiles = 0;
    int m_BonusCoinNum = 0;
    // Chart time of the row made last (rows without tiles count).
    double m_lastRowTime = 0.0;
    std::vector<engine::RefPtr<engine::Sprite>> m_effectsInUse;
    std::vector<engine::RefPtr<engine::Sprite>> m_effectPool;
    engine::Size m_effectSize;
    std::optional<PracticeSettings> m_practice;
    PracticeSection m_section;
    // Chart time of the start tile's row: 0, or where a practice clock starts.
    double m_startRowTime = 0.0;
    int m_leadInTicks = 0;
    // The music waits for the clock to reach the song's start: the clock runs without it.
    bool m_practiceMusicWaits = false;
};

} // namespace melodrift
