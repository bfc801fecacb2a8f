// The watch-mode input source: plays a replay's touches and keys into the running play scene's
// input queue as the run's clock reaches their times, and holds the player's own taps and column
// keys back meanwhile (the pause button and the pause keys still work: they stop the watching).
#pragma once

#include "engine/input/InputQueue.h"
#include "game/storage/Replay.h"

#include <set>
#include <vector>

namespace melodrift {

class GameScene;

class ReplayFeeder {
public:
    // Touch ids of the fed touches start here, apart from the player's own.
    static constexpr int kTouchIdBase = 1 << 20;

    explicit ReplayFeeder(const Replay& replay) : m_replay(replay) {}

    // Once a frame, before the frame's input is delivered.
    void step();

private:
    void holdBackPlayerInput(GameScene& scene);
    static bool onPauseButton(GameScene& scene, const engine::Vec2& at);

    const Replay& m_replay;
    size_t m_next = 0;
    int m_missesPassed = 0;
    int m_relivesPassed = 0;
    int m_pausesPassed = 0;
    bool m_pauseAsked = false;
    // The player's touches that began on the pause button, followed to their end.
    std::set<int> m_playerTouches;
    // Recorded touches on the pause button, which are not played.
    std::set<int> m_pauseButtonTouches;
    // The frame's queue while it is sifted; kept to keep its capacity.
    std::vector<engine::InputQueue::Event> m_held;
};

} // namespace melodrift
