// The replay being played back, if any: the play scene takes its offsets and its relive choices
// from it, changes nothing that lasts, and reports its outcome here instead of opening results.
// While it plays, its feeder puts the recorded input into every frame.
#pragma once

#include "game/gameplay/ReplayFeeder.h"
#include "game/storage/Replay.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace melodrift {

class ReplayPlayback {
public:
    // error empty: the run ended with that outcome; else why it could not be played or why it
    // stopped early.
    using Finished = std::function<void(const ReplayOutcome& outcome, const std::string& error)>;

    static ReplayPlayback& getInstance();

    void start(Replay replay, Finished finished);
    void stop();
    // Null when no replay is playing.
    const Replay* getReplay() const { return m_replay ? &*m_replay : nullptr; }
    void finish(const ReplayOutcome& outcome);
    void fail(const std::string& error);

private:
    ReplayPlayback() = default;
    void detachFeeder();

    std::optional<Replay> m_replay;
    Finished m_finished;
    std::unique_ptr<ReplayFeeder> m_feeder;
    int m_listenerId = 0;
};

} // namespace melodrift
