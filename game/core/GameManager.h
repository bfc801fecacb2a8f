// The state of the current run: phase, judgement streak, score, stars, coins, relives, progress,
// and the pause and resume hooks the app lifecycle calls while a song is playing.
#pragma once

#include "engine/base/Ref.h"
#include "game/core/TimingStats.h"

#include <functional>
#include <string>

namespace melodrift {

enum GameState : int {
    GameStateNew = 0,        // preparing, until the first stop
    GameStateBonusIntro = 1, // after a three-star finish
    GameStateStopped = 3,    // background, miss or song end; a relived run plays on with it
    GameStateResumed = 4,    // back from the background; waits for a tap on the marked row
    GameStateBonus = 5,
    GameStateBonusOver = 7, // the next frame finishes the run
};

enum GamePlayState : int {
    GamePlayStateNone = 0,
    GamePlayStateBest = 1, // within a sixteenth of the screen height
    GamePlayStateGood = 2, // within three thirty-seconds
    GamePlayStateOther = 3,
};

class GameManager : public engine::Ref {
public:
    using Callback = std::function<void()>;

    static GameManager& getInstance();
    void init();
    // Start of a run: everything back to zero, hooks removed.
    void initGameData();

    void updateStateCount() { ++m_StateCount; }
    void updateStarNum() { ++m_StarNum; }
    void updateTilePlayCount() { ++m_TilePlayCount; }
    void updateCoinNum(int n) { m_CoinNum += n; }

    virtual float getPitchLineY() const { return m_PitchLineY; }
    virtual void setPitchLineY(float value) { m_PitchLineY = value; }
    virtual float getTileOffSpeed() const { return m_TileOffSpeed; }
    virtual void setTileOffSpeed(float value) { m_TileOffSpeed = value; }
    virtual GameState getCurGameState() const { return m_CurGameState; }
    virtual void setCurGameState(GameState value) { m_CurGameState = value; }
    virtual GamePlayState getGamePlayState() const { return m_GamePlayState; }
    virtual void setGamePlayState(GamePlayState value) { m_GamePlayState = value; }
    virtual int getStateCount() const { return m_StateCount; }
    virtual void setStateCount(int value) { m_StateCount = value; }
    virtual int getGameScore() const { return m_GameScore; }
    virtual void setGameScore(int value) { m_GameScore = value; }
    virtual int getStarNum() const { return m_StarNum; }
    virtual void setStarNum(int value) { m_StarNum = value; }
    virtual int getTilePlayCount() const { return m_TilePlayCount; }
    virtual void setTilePlayCount(int value) { m_TilePlayCount = value; }
    virtual int getCoinNum() const { return m_CoinNum; }
    virtual void setCoinNum(int value) { m_CoinNum = value; }
    virtual int getReliveCount() const { return m_ReliveCount; }
    virtual void setReliveCount(int value) { m_ReliveCount = value; }
    virtual int getCurPercent() const { return m_CurPercent; }
    virtual void setCurPercent(int value) { m_CurPercent = value; }
    // Empty outside a run: callers check before calling.
    virtual Callback getGamePause() const { return m_GamePause; }
    virtual void setGamePause(Callback value) { m_GamePause = std::move(value); }
    virtual Callback getGameResume() const { return m_GameResume; }
    virtual void setGameResume(Callback value) { m_GameResume = std::move(value); }

    // How early or late the run's taps were against their tiles' times, for the result screen.
    TimingStats& getRunTiming() { return m_runTiming; }
    // The replay file kept of the last run played (a playback keeps none), for watching it
    // again from the result screen; empty when none was kept. A new run does not clear it.
    const std::string& getRunReplayPath() const { return m_runReplayPath; }
    void setRunReplayPath(std::string path) { m_runReplayPath = std::move(path); }

private:
    GameManager() = default;

    float m_PitchLineY = 0.f;
    float m_TileOffSpeed = 0.f;
    GameState m_CurGameState = GameStateNew;
    GamePlayState m_GamePlayState = GamePlayStateNone;
    int m_StateCount = 0;
    int m_GameScore = 0;
    int m_StarNum = 0;
    int m_TilePlayCount = 0;
    int m_CoinNum = 0;
    int m_ReliveCount = 0;
    int m_CurPercent = 0;
    Callback m_GamePause;
    Callback m_GameResume;
    TimingStats m_runTiming;
    std::string m_runReplayPath;
};

} // namespace melodrift
