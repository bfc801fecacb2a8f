// Events go in order. Each waits for the run's clock to reach its time; a miss or a relive
// marker waits for the played-back run to have missed or relived as often, since a miss winds the
// clock back and the events after it repeat earlier times; a pause marker stops the field at the
// recorded time and waits until it has.
#include "game/gameplay/ReplayFeeder.h"

#include "engine/input/ColumnKeys.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/Widget.h"
#include "game/gameplay/GameScene.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace melodrift {

namespace {

// Every kind not listed becomes Began, so step hands over only touch events, after it has dealt
// with markers and keys.
engine::TouchPhase phaseOf(ReplayEvent::Kind kind)
{
    switch (kind) {
    case ReplayEvent::Kind::TouchMoved: return engine::TouchPhase::Moved;
    case ReplayEvent::Kind::TouchEnded: return engine::TouchPhase::Ended;
    case ReplayEvent::Kind::TouchCancelled: return engine::TouchPhase::Cancelled;
    default: return engine::TouchPhase::Began;
    }
}

} // namespace

// The button is looked up on each call; if it is missing or hidden, the point counts as outside
// it. Both the player's own touches and the recorded ones are tested here.
bool ReplayFeeder::onPauseButton(GameScene& scene, const engine::Vec2& at)
{
    const auto* pause = dynamic_cast<const engine::Widget*>(engine::seekNodeByName(&scene, "ImgBtn_Pause"));
    return pause && pause->isShown() && pause->hitTest(at);
}

// Has to run before step pushes anything: it sifts the whole queue, and a recorded touch already
// in it would be dropped as one of the player's.
void ReplayFeeder::holdBackPlayerInput(GameScene& scene)
{
    engine::InputQueue& queue = engine::InputQueue::getInstance();
    if (queue.empty()) return;
    std::vector<engine::InputQueue::Event>& events = m_held;
    queue.takeAll(events);
    for (const engine::InputQueue::Event& event : events) {
        std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, engine::TouchEvent>) {
                    // A touch passes whole or not at all, decided by where it began. One that
                    // starts on the button and slides off still delivers its move and its end; one
                    // that slides onto the button from elsewhere delivers nothing.
                    if (e.phase == engine::TouchPhase::Began) {
                        if (!onPauseButton(scene, e.designLocation)) return;
                        m_playerTouches.insert(e.id);
                    } else if (!m_playerTouches.count(e.id)) {
                        return;
                    } else if (e.phase != engine::TouchPhase::Moved) {
                        // Ended or cancelled, the id is forgotten, so a later touch with the same
                        // id is judged by its own start.
                        m_playerTouches.erase(e.id);
                    }
                    queue.push(e);
                } else if constexpr (std::is_same_v<E, engine::KeyEvent>) {
                    if (!engine::ColumnKeys::getInstance().columnForKey(e.code)) queue.push(e);
                } else {
                    queue.push(e);
                }
            },
            event);
    }
    events.clear();
}

// Feeds every event that is due, then returns at the first that must wait. m_next stays on that
// one, so the next frame asks again and the order holds.
void ReplayFeeder::step()
{
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance().getRunningScene());
    if (!scene || scene->getTileRows().empty()) return;
    holdBackPlayerInput(*scene);
    const ReplayRecorder& run = scene->getReplayRecorder();
    const GameClock& clock = scene->getClock();
    const double now = engine::Clock::getInstance().monotonic();
    const double songNow = clock.isRunning() ? clock.timeAt(now) : clock.getTime();
    engine::InputQueue& queue = engine::InputQueue::getInstance();
    for (; m_next < m_replay.events.size(); ++m_next) {
        const ReplayEvent& e = m_replay.events[m_next];
        const double t = static_cast<double>(e.timeUs) / 1e6;
        if (e.kind == ReplayEvent::Kind::Miss) {
            // Compares the run's count with the markers already passed: with one passed, the
            // second marker waits until getMisses() reaches 2.
            if (run.getMisses() <= m_missesPassed) return;
            ++m_missesPassed;
            continue;
        }
        if (e.kind == ReplayEvent::Kind::Relive) {
            if (run.getRelives() <= m_relivesPassed) return;
            ++m_relivesPassed;
            continue;
        }
        if (e.kind == ReplayEvent::Kind::Pause) {
            // Asked once per marker, however many frames the wait takes; the flag is cleared as
            // the marker is passed, so the next one can ask.
            if (!m_pauseAsked) {
                scene->pauseReplayAt(t);
                m_pauseAsked = true;
            }
            if (scene->getReplayPauses() <= m_pausesPassed) return;
            ++m_pausesPassed;
            m_pauseAsked = false;
            continue;
        }
        // A microsecond's leeway for the rounding of the recorded time.
        if (t > songNow + 1e-6) return;
        // The event carries the moment it was due, not the frame's: one due 4 ms ago is stamped 4
        // ms back, so its timing does not depend on the frame rate. The cap at now keeps the
        // leeway above from stamping it in the future.
        const double stamp = clock.isRunning() ? std::min(now, clock.monotonicAt(t)) : now;
        const engine::Vec2 at(e.x, e.y);
        switch (e.kind) {
        case ReplayEvent::Kind::KeyDown:
        case ReplayEvent::Kind::KeyUp: {
            const auto& keys = engine::ColumnKeys::getInstance().getKeys();
            // For keys the id is an index into the current column keys. One outside them is
            // skipped; the break leaves only the switch, so the loop goes on.
            if (e.id < 0 || e.id >= static_cast<int>(keys.size())) break;
            queue.push(engine::KeyEvent{keys[static_cast<size_t>(e.id)], e.kind == ReplayEvent::Kind::KeyDown, stamp});
            break;
        }
        default: {
            // The recorded tap on the pause button: its pause marker stops the field instead.
            const engine::TouchPhase phase = phaseOf(e.kind);
            if (phase == engine::TouchPhase::Began && onPauseButton(*scene, at)) m_pauseButtonTouches.insert(e.id);
            if (m_pauseButtonTouches.count(e.id)) {
                if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled)
                    m_pauseButtonTouches.erase(e.id);
                break;
            }
            // The offset keeps recorded ids from meeting the player's: recorded touch 2 becomes
            // 1048578.
            queue.push(engine::TouchEvent{phase, kTouchIdBase + e.id, at, stamp});
            break;
        }
        }
    }
}

} // namespace melodrift
