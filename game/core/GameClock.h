// One run's clock: the song's time as the player hears it. It follows the music's stamped
// readings, runs on the monotonic clock between them, never goes back by itself and is
// steered smoothly when it strays; without music (sound off, or the song over) it runs on the
// monotonic clock alone. Every row's position and every tap's judgement read it.
#pragma once

#include "engine/audio/PlaybackReading.h"

#include <optional>

namespace melodrift {

class GameClock {
public:
    // Beyond this the clock stops steering: it jumps ahead to the music, or waits for it.
    static constexpr double kResync = 0.1;
    // How fast a small error is steered away: most of it within this time.
    static constexpr double kSmoothing = 0.1;
    // Readings this far apart measure the music's pace against the monotonic clock; the first
    // guess comes sooner.
    static constexpr double kRateWindow = 1.0;
    static constexpr double kFirstRateWindow = 0.25;
    // Music that has not started to play this long after a start is not waited for any more.
    static constexpr double kWaitLimit = 0.25;

    // How far behind its readings the music is heard: the output latency plus the player's
    // audio offset. Both are the same all run long.
    void setHeardDelay(double seconds) { m_heardDelay = seconds; }
    double getHeardDelay() const { return m_heardDelay; }
    // Song seconds per second the music is meant to play at: 1, or a practice run's slower
    // speed. The measured pace is trusted only near it. Set before reset.
    void setPace(double pace) { m_pace = pace > 0.0 ? pace : 1.0; }
    double getPace() const { return m_pace; }

    // Stopped at songTime.
    void reset(double songTime = 0.0);
    // Runs on from the time reached; with music it waits until the music is heard there.
    void start(double monotonic);
    // Holds the time reached.
    void stop();
    // A miss winds the run back: the field and the music go back together.
    void rewind(double seconds);

    // Once a frame. reading: the music's, or nothing when there is none (any more).
    void update(double monotonic, const std::optional<engine::PlaybackReading>& reading);

    bool isRunning() const { return m_running; }
    // Song seconds at the last update.
    double getTime() const { return m_time; }
    // Song seconds at an instant near the last update (an input event's time stamp).
    double timeAt(double monotonic) const;
    // The instant, near the last update, at which the clock reads songTime.
    double monotonicAt(double songTime) const;
    // Song seconds per monotonic second, as measured from the music (the pace without it).
    double getRate() const { return m_rate; }

private:
    bool moving() const { return m_running && (m_free || m_locked); }
    void learnRate(const engine::PlaybackReading& reading);

    double m_time = 0.0;
    double m_lastMonotonic = 0.0;
    double m_startedAt = 0.0;
    double m_heardDelay = 0.0;
    double m_pace = 1.0;
    double m_rate = 1.0;
    bool m_running = false;
    // Following the music and caught up with it; running without it.
    bool m_locked = false;
    bool m_free = false;
    bool m_rateKnown = false;
    bool m_rateSettled = false;
    std::optional<engine::PlaybackReading> m_anchor;
};

} // namespace melodrift
