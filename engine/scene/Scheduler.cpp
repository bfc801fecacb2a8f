// Timers live in flat lists; while a frame runs, removals only mark entries (the running
// callback stays alive) and the lists are compacted when the frame's pass is over.
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// A fixed dt summed in floats lands a hair short of round intervals.
constexpr double Epsilon = 1e-6;
} // namespace

// Keeps keyed timers and per-frame updates in two lists, and runs both from update(), which passes
// each keyed timer to tick() to work out whether and how often it fires. The calls that add,
// remove or pause may come from inside a callback, so while m_updating is set the lists only grow
// and removals only set a flag. The outermost update() then compacts the lists and restores
// priority order. Pausing is kept per target in a set, apart from the timers.
void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key)
{
    if (!callback) return;
    unschedule(key, target);
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat;
    m_timers.push_back(std::move(timer));
    // Only ever adds the pause: passing false does not resume a target that is already paused.
    if (paused) pauseTarget(target);
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    removeWhere(m_timers, [&](const Timer& t) { return t.target == target && t.key == key; });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const auto& t) { return !t->removed && t->target == target && t->key == key; });
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused)
{
    if (!callback) return;
    unscheduleUpdate(target);
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->callback = std::move(callback);
    timer->repeat = RepeatForever;
    timer->priority = priority;
    // upper_bound lands after equal priorities, so earlier arrivals keep running first: a new 0
    // among 0, 0, 5 goes in at index 2.
    auto at =
        std::upper_bound(m_updates.begin(), m_updates.end(), priority, [](int p, const auto& t) { return p < t->priority; });
    if (m_updating) {
        // Inserting mid-pass would shift indices; append and sort once the pass is over.
        m_updates.push_back(std::move(timer));
        m_updatesUnsorted = true;
    } else {
        m_updates.insert(at, std::move(timer));
    }
    if (paused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(const void* target)
{
    removeWhere(m_updates, [&](const Timer& t) { return t.target == target; });
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    removeWhere(m_timers, [&](const Timer& t) { return t.target == target; });
    removeWhere(m_updates, [&](const Timer& t) { return t.target == target; });
    // Targets are bare addresses, so a pause left behind would also hold a later object at the
    // same address.
    m_pausedTargets.erase(target);
}

void Scheduler::unscheduleAll()
{
    removeWhere(m_timers, [](const Timer&) { return true; });
    removeWhere(m_updates, [](const Timer&) { return true; });
    m_pausedTargets.clear();
}

void Scheduler::pauseTarget(const void* target) { m_pausedTargets.insert(target); }
void Scheduler::resumeTarget(const void* target) { m_pausedTargets.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return m_pausedTargets.count(target) != 0; }

void Scheduler::removeWhere(TimerList& list, const std::function<bool(const Timer&)>& match)
{
    for (auto& timer : list) {
        if (!timer->removed && match(*timer)) timer->removed = true;
    }
    if (!m_updating) compact(list);
}

void Scheduler::compact(TimerList& list)
{
    std::erase_if(list, [](const auto& t) { return t->removed; });
}

void Scheduler::tick(const std::shared_ptr<Timer>& timer, double dt)
{
    Timer& t = *timer;
    t.elapsed += dt;
    t.sinceLastFire += dt;
    for (;;) {
        // Only the first firing waits for the delay; once started, the interval alone counts.
        const double due = t.started ? t.interval : (t.delay > 0.0 ? t.delay : t.interval);
        if (t.elapsed + Epsilon < due) return;
        // The remainder carries over, so firings do not drift. With interval 0.5 and dt 1.2 the
        // callback runs twice and 0.2 is left over.
        t.elapsed = std::max(0.0, t.elapsed - due);
        t.started = true;
        // The whole time since the last firing goes to the first callback of a catch-up and 0 to
        // the others: 1.2, then 0 in that example. The sum thus matches the time that passed.
        const double passed = t.sinceLastFire;
        t.sinceLastFire = 0.0;
        t.callback(static_cast<float>(passed));
        // The callback may have unscheduled or replaced this very timer, which must then not fire
        // again in this loop.
        if (t.removed) return;
        // Counted after firing, so repeat 0 fires once and repeat 2 three times.
        if (t.repeat != RepeatForever && ++t.fired > t.repeat) {
            t.removed = true;
            return;
        }
        // A per-frame timer fires once per frame however long the frame was.
        if (t.interval <= 0.0) {
            t.elapsed = 0.0;
            return;
        }
    }
}

void Scheduler::update(float dt)
{
    const double scaled = static_cast<double>(dt) * m_timeScale;
    // A callback may call update() again; only the outermost call may compact, or the indices of
    // the outer loops would shift.
    const bool outer = !m_updating;
    m_updating = true;
    // Entries added during the pass wait for the next frame.
    for (size_t i = 0, n = m_timers.size(); i < n; ++i) {
        // A copy of the pointer, not a reference: a callback that schedules can reallocate the
        // list while this timer is running.
        std::shared_ptr<Timer> timer = m_timers[i];
        // A paused timer gathers no time, so its wait goes on from where it stopped.
        if (timer->removed || isTargetPaused(timer->target)) continue;
        tick(timer, scaled);
    }
    for (size_t i = 0, n = m_updates.size(); i < n; ++i) {
        std::shared_ptr<Timer> timer = m_updates[i];
        if (timer->removed || isTargetPaused(timer->target)) continue;
        timer->callback(static_cast<float>(scaled));
    }
    if (!outer) return;
    m_updating = false;
    compact(m_timers);
    compact(m_updates);
    if (m_updatesUnsorted) {
        m_updatesUnsorted = false;
        // Stable, so updates of equal priority stay in the order they were added.
        std::stable_sort(m_updates.begin(), m_updates.end(),
                         [](const auto& a, const auto& b) { return a->priority < b->priority; });
    }
}

} // namespace engine
