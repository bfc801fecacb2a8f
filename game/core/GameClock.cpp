// The music is the reference: a reading says where it was when its last mix left the sink, so
// the time it is heard now is that position, plus the time since, minus the heard delay. The
// clock predicts its own time from the monotonic clock at the measured pace and takes a part of
// the difference each frame, so stamp jitter is smoothed away and a drifting sink is followed.
#include "game/core/GameClock.h"

#include <algorithm>

namespace melodrift {

namespace {
// A pace outside these is a broken reading, not a sink that runs off.
constexpr double kSlowestRate = 0.9;
constexpr double kFastestRate = 1.1;
} // namespace

void GameClock::reset(double songTime)
{
    m_time = songTime;
    m_running = false;
    m_locked = false;
    m_free = false;
    m_anchor.reset();
    m_rate = m_pace;
    m_rateKnown = false;
    m_rateSettled = false;
}

void GameClock::start(double monotonic)
{
    if (m_running) return;
    m_running = true;
    m_locked = false;
    m_free = false;
    m_lastMonotonic = monotonic;
    m_startedAt = monotonic;
    m_anchor.reset();
}

void GameClock::stop()
{
    m_running = false;
    m_locked = false;
}

void GameClock::rewind(double seconds)
{
    m_time -= seconds;
    m_locked = false;
    m_anchor.reset();
}

void GameClock::learnRate(const engine::PlaybackReading& reading)
{
    if (!m_anchor || reading.stamp < m_anchor->stamp || reading.position < m_anchor->position) {
        m_anchor = reading;
        return;
    }
    // A first guess from a short stretch, then one from every full window.
    const double span = reading.stamp - m_anchor->stamp;
    if (span < kFirstRateWindow || (m_rateSettled && span < kRateWindow)) return;
    const double measured = (reading.position - m_anchor->position) / span;
    if (measured >= kSlowestRate * m_pace && measured <= kFastestRate * m_pace) {
        m_rate = measured;
        m_rateKnown = true;
    }
    if (span >= kRateWindow) {
        m_anchor = reading;
        m_rateSettled = true;
    }
}

void GameClock::update(double monotonic, const std::optional<engine::PlaybackReading>& reading)
{
    const double elapsed = std::max(0.0, monotonic - m_lastMonotonic);
    m_lastMonotonic = std::max(m_lastMonotonic, monotonic);
    if (!m_running) return;
    m_free = !reading;
    if (!reading || !reading->playing) {
        // No music, or it has ended: the monotonic clock carries on at the pace it had. Music
        // that is not playing yet (starting, resuming, being moved) is waited for a moment.
        const bool waiting = reading && !m_locked && monotonic - m_startedAt < kWaitLimit;
        m_free = !waiting;
        if (!waiting) m_time += elapsed * m_rate;
        return;
    }
    learnRate(*reading);
    // The delay passes in monotonic seconds, during which the music moves on at its pace.
    const double heard = reading->position - m_heardDelay * m_pace + (monotonic - reading->stamp) * m_rate;
    if (!m_locked) {
        // Started (or resumed) where the music is not heard yet: hold until it is.
        if (heard >= m_time) {
            m_time = heard;
            m_locked = true;
        }
        return;
    }
    const double predicted = m_time + elapsed * m_rate;
    const double error = heard - predicted;
    // Until the pace is measured, prediction is worth little: the music leads.
    const double gain = m_rateKnown ? std::min(1.0, elapsed / kSmoothing) : 1.0;
    double next = predicted + error * gain;
    if (error > kResync) next = heard;
    else if (error < -kResync) next = m_time;
    m_time = std::max(m_time, next);
}

double GameClock::timeAt(double monotonic) const
{
    if (!moving()) return m_time;
    return m_time + (std::max(monotonic, m_startedAt) - m_lastMonotonic) * m_rate;
}

double GameClock::monotonicAt(double songTime) const { return m_lastMonotonic + (songTime - m_time) / m_rate; }

} // namespace melodrift
