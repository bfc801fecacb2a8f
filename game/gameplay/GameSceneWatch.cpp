// The play scene while it plays a replay back: it says so on screen, stops at the recorded
// pauses and trips to the background exactly where the run did, goes on by itself after a trip
// of its own, and its pause button ends the watching.
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/ReplayPlayback.h"

namespace melodrift {

namespace {

// Below the top edge (and a notch), under the score.
constexpr float kReplayBadgeTop = 250.f;

} // namespace

void GameScene::showReplayBadge()
{
    if (!m_root || engine::seekNodeByName(m_root, "Text_Replay")) return;
    engine::Text* badge = engine::Text::create(JsonManager::getInstance().getMultyLanString("replay_watching"), "", 40.f);
    badge->setName("Text_Replay");
    badge->setTextColor(engine::Color4B(255, 255, 255, 255));
    badge->enableOutline(engine::Color4B(40, 30, 90, 255), 3);
    const engine::Size win = engine::Director::getInstance().getWinSize();
    const float top = win.height - static_cast<float>(GDataManager::getInstance().getTopNotchHeight());
    badge->setPosition(engine::Vec2(win.width * 0.5f, top - kReplayBadgeTop));
    m_root->addChild(badge, 100);
}

bool GameScene::replayPauseDue()
{
    if (!m_replayPauseAt || m_clock.getTime() < *m_replayPauseAt) return false;
    // The frame went past the recorded stop: field and music go back to it.
    const double over = m_clock.getTime() - *m_replayPauseAt;
    m_replayPauseAt.reset();
    if (over > 0.0) {
        m_clock.rewind(over);
        AudioManager::getInstance().reverseMusicTime(m_musicId, static_cast<float>(over));
    }
    return true;
}

void GameScene::pauseForReplay()
{
    if (!m_running) return;
    const bool interrupted = m_playbackInterrupted;
    onGamePause();
    m_playbackInterrupted = interrupted;
    // As the run came back from its pause: the lowest row waits for the recorded tap.
    GameManager::getInstance().setCurGameState(GameStateResumed);
    onGameRelive();
    ++m_replayPauses;
}

bool GameScene::resumePlayback()
{
    if (!m_isPlayback || !m_playbackInterrupted) return false;
    m_playbackInterrupted = false;
    onGameStart();
    return true;
}

void GameScene::stopPlayback() { ReplayPlayback::getInstance().fail("stopped before its end"); }

} // namespace melodrift
