// Events go in order. Each waits for the run's clock to reach its time; a miss or a relive
// marker waits for the replayed run to have missed or relived as often, since a miss winds the
// clock back and the events after it repeat earlier times.
#include "desktop/ReplayPlayer.h"

#include "engine/input/ColumnKeys.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/ReplayPlayback.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace desktop {

using melodrift::ReplayEvent;

ReplayPlayer::~ReplayPlayer()
{
    detach();
    melodrift::ReplayPlayback::getInstance().stop();
}

bool ReplayPlayer::load(const std::string& path)
{
    m_path = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "melodrift: cannot read the replay %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<melodrift::Replay> replay = melodrift::readReplay(text.str(), error);
    if (!replay) {
        std::fprintf(stderr, "melodrift: the replay %s is damaged: %s\n", path.c_str(), error.c_str());
        return false;
    }
    m_replay = std::move(*replay);
    return true;
}

void ReplayPlayer::attach()
{
    if (m_listenerId) return;
    melodrift::ReplayPlayback::getInstance().start(m_replay,
                                                   [this](const melodrift::ReplayOutcome& outcome, const std::string& error) {
                                                       m_done = true;
                                                       if (error.empty()) m_outcome = outcome;
                                                       else m_error = error;
                                                   });
    m_listenerId = engine::Director::getInstance().addFrameListener([this](float) { step(); });
}

void ReplayPlayer::detach()
{
    if (!m_listenerId) return;
    engine::Director::getInstance().removeFrameListener(m_listenerId);
    m_listenerId = 0;
}

void ReplayPlayer::step()
{
    auto* scene = dynamic_cast<melodrift::GameScene*>(engine::Director::getInstance().getRunningScene());
    if (!scene || scene->getTileRows().empty() || m_done) return;
    const melodrift::ReplayRecorder& run = scene->getReplayRecorder();
    const melodrift::GameClock& clock = scene->getClock();
    const double now = engine::Clock::getInstance().monotonic();
    const double songNow = clock.isRunning() ? clock.timeAt(now) : clock.getTime();
    engine::InputQueue& queue = engine::InputQueue::getInstance();
    for (; m_next < m_replay.events.size(); ++m_next) {
        const ReplayEvent& e = m_replay.events[m_next];
        if (e.kind == ReplayEvent::Kind::Miss) {
            if (run.getMisses() <= m_missesPassed) return;
            ++m_missesPassed;
            continue;
        }
        if (e.kind == ReplayEvent::Kind::Relive) {
            if (run.getRelives() <= m_relivesPassed) return;
            ++m_relivesPassed;
            continue;
        }
        const double t = static_cast<double>(e.timeUs) / 1e6;
        // A microsecond's leeway for the rounding of the recorded time.
        if (t > songNow + 1e-6) return;
        const double stamp = clock.isRunning() ? std::min(now, clock.monotonicAt(t)) : now;
        const engine::Vec2 at(e.x, e.y);
        switch (e.kind) {
        case ReplayEvent::Kind::TouchBegan: queue.push(engine::TouchEvent{engine::TouchPhase::Began, e.id, at, stamp}); break;
        case ReplayEvent::Kind::TouchMoved: queue.push(engine::TouchEvent{engine::TouchPhase::Moved, e.id, at, stamp}); break;
        case ReplayEvent::Kind::TouchEnded: queue.push(engine::TouchEvent{engine::TouchPhase::Ended, e.id, at, stamp}); break;
        case ReplayEvent::Kind::TouchCancelled:
            queue.push(engine::TouchEvent{engine::TouchPhase::Cancelled, e.id, at, stamp});
            break;
        case ReplayEvent::Kind::KeyDown:
        case ReplayEvent::Kind::KeyUp: {
            const auto& keys = engine::ColumnKeys::getInstance().getKeys();
            if (e.id < 0 || e.id >= static_cast<int>(keys.size())) break;
            queue.push(engine::KeyEvent{keys[static_cast<size_t>(e.id)], e.kind == ReplayEvent::Kind::KeyDown, stamp});
            break;
        }
        default: break;
        }
    }
}

int ReplayPlayer::report() const
{
    if (!m_error.empty()) {
        std::fprintf(stderr, "melodrift: %s: %s\n", m_path.c_str(), m_error.c_str());
        return 1;
    }
    if (!m_outcome) {
        std::fprintf(stderr, "melodrift: %s: the run did not end\n", m_path.c_str());
        return 1;
    }
    const std::string played = melodrift::describeOutcome(*m_outcome);
    std::printf("replayed %s\n", played.c_str());
    if (*m_outcome == m_replay.outcome) return 0;
    std::printf("recorded %s\n", melodrift::describeOutcome(m_replay.outcome).c_str());
    std::fprintf(stderr, "melodrift: %s: the replay differs from its record\n", m_path.c_str());
    return 1;
}

} // namespace desktop
