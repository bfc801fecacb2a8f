// Timed callbacks keyed by target and name: every frame, at an interval, a number of times,
// after a delay, once; plus per-frame updates ordered by priority. Each frame runs the keyed
// timers in the order they were scheduled, then the updates by priority (lower first).
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr unsigned RepeatForever = UINT_MAX;
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires repeat + 1 times (or forever): first after delay, or after interval when delay is 0;
    // an interval of 0 fires every frame. Scheduling a key again replaces it. paused pauses the
    // whole target, as a node off stage is.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key)
    {
        schedule(std::move(callback), target, interval, RepeatForever, 0.f, paused, key);
    }
    void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key)
    {
        schedule(std::move(callback), target, 0.f, 0, delay, false, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One per target; a second call replaces the first.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Scales every dt passed to callbacks (and to actions, which the Director steps with it).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    void update(float dt);

private:
    struct Timer {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0.0;
        double delay = 0.0;
        unsigned repeat = 0;
        unsigned fired = 0;
        double elapsed = 0.0;
        double sinceLastFire = 0.0;
        bool started = false;
        int priority = 0;
        bool removed = false;
    };
    using TimerList = std::vector<std::shared_ptr<Timer>>;

    void tick(const std::shared_ptr<Timer>& timer, double dt);
    void removeWhere(TimerList& list, const std::function<bool(const Timer&)>& match);
    static void compact(TimerList& list);

    TimerList m_timers;
    TimerList m_updates; // sorted by priority, stable
    std::unordered_set<const void*> m_pausedTargets;
    bool m_updating = false;
    bool m_updatesUnsorted = false;
    float m_timeScale = 1.f;
};

} // namespace engine
