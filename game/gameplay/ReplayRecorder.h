// Records one run for its replay: the play scene hands it every input event it judges, each
// judgement and miss, and the result. The event list is reserved when the run is prepared, so
// recording in the frame loop only appends.
#pragma once

#include "engine/base/Geometry.h"
#include "game/storage/Replay.h"

namespace melodrift {

class ReplayRecorder {
public:
    // Events kept per chart row beyond a floor: enough for taps, holds and drags.
    static constexpr size_t kEventsPerRow = 8;
    static constexpr size_t kLeastEvents = 4096;

    void begin(const SongData& song, float speed, int audioOffsetMs, int visualOffsetMs, engine::Size design);
    // songTime: the run's clock at the event.
    void add(ReplayEvent::Kind kind, double songTime, int id, engine::Vec2 at = {});
    // GamePlayState of a tile's first judged tap: 1 best, 2 good, 3 other.
    void judged(int playState);
    void missed(double songTime);
    void relived(double songTime);
    // The field stopped for the pause button or the background: the run goes on from a marked row.
    void paused(double songTime);
    void finish(int score, int stars);

    bool isFinished() const { return m_finished; }
    // More events came than were reserved: the recording is incomplete and is not kept.
    bool overflowed() const { return m_overflowed; }
    int getMisses() const { return m_replay.outcome.misses; }
    int getRelives() const { return m_relives; }
    const Replay& getReplay() const { return m_replay; }

private:
    Replay m_replay;
    int m_relives = 0;
    bool m_finished = false;
    bool m_overflowed = false;
};

} // namespace melodrift
