// The current run's state.
#include "game/core/GameManager.h"

#include "game/core/RunResult.h"

namespace melodrift {

GameManager& GameManager::getInstance()
{
    static GameManager* instance = [] {
        auto* manager = new GameManager();
        manager->init();
        return manager;
    }();
    return *instance;
}

void GameManager::init() { m_TileOffSpeed = 0.f; }

void GameManager::initGameData()
{
    m_GamePlayState = GamePlayStateNone;
    m_StateCount = 0;
    m_GameScore = 0;
    m_StarNum = 0;
    m_TilePlayCount = 0;
    m_CoinNum = 0;
    m_ReliveCount = 0;
    m_GamePause = nullptr;
    m_GameResume = nullptr;
    m_CurGameState = GameStateNew;
    m_CurPercent = 0;
    m_runTiming.clear();
    // A result an earlier run stored and no screen showed belongs to that run.
    RunResult::forget();
}

} // namespace melodrift
