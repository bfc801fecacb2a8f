// Nothing here allocates once begin has run: a full list stops recording instead of growing.
#include "game/gameplay/ReplayRecorder.h"

#include <cmath>

namespace melodrift {

void ReplayRecorder::begin(const SongData& song, float speed, int audioOffsetMs, int visualOffsetMs, engine::Size design)
{
    m_replay = Replay();
    m_replay.songId = song.SongId;
    m_replay.songIdx = song.SongIdx;
    m_replay.chartHash = chartHashOf(song);
    m_replay.speed = speed;
    m_replay.audioOffsetMs = audioOffsetMs;
    m_replay.visualOffsetMs = visualOffsetMs;
    m_replay.designWidth = design.width;
    m_replay.designHeight = design.height;
    // Has to follow the fresh Replay above, which replaces the list and its capacity. A chart of
    // 500 rows gets room for at least 4096 + 500 * 8 = 8096 events.
    m_replay.events.reserve(kLeastEvents + song.TileList.size() * kEventsPerRow);
    m_relives = 0;
    m_finished = false;
    m_overflowed = false;
}

void ReplayRecorder::add(ReplayEvent::Kind kind, double songTime, int id, engine::Vec2 at)
{
    if (m_finished) return;
    std::vector<ReplayEvent>& events = m_replay.events;
    // Once full, the list takes nothing more until begin, so what it holds is an unbroken start of
    // the run.
    if (events.size() == events.capacity()) {
        m_overflowed = true;
        return;
    }
    // Stored in whole microseconds: 1.2345678 s becomes 1234568, which the feeder divides by 1e6
    // again.
    events.push_back({kind, std::llround(songTime * 1e6), id, at.x, at.y});
}

void ReplayRecorder::judged(int playState)
{
    if (m_finished) return;
    ReplayOutcome& o = m_replay.outcome;
    if (playState == 1) ++o.best;
    else if (playState == 2) ++o.good;
    else ++o.other;
}

void ReplayRecorder::missed(double songTime)
{
    if (m_finished) return;
    // Counted outside the list, so the number stays right even when the marker no longer fits.
    ++m_replay.outcome.misses;
    add(ReplayEvent::Kind::Miss, songTime, 0);
}

void ReplayRecorder::relived(double songTime)
{
    if (m_finished) return;
    ++m_relives;
    add(ReplayEvent::Kind::Relive, songTime, 0);
}

void ReplayRecorder::paused(double songTime) { add(ReplayEvent::Kind::Pause, songTime, 0); }

void ReplayRecorder::finish(int score, int stars)
{
    // The first result stands; from then on the other calls change nothing either.
    if (m_finished) return;
    m_replay.outcome.score = score;
    m_replay.outcome.stars = stars;
    m_finished = true;
}

} // namespace melodrift
