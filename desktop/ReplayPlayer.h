// Plays a recorded run back: starts its song, plays its touches and keys into the run, and
// reports whether the outcome matches the record.
#pragma once

#include "game/storage/Replay.h"

#include <optional>
#include <string>

namespace desktop {

class ReplayPlayer {
public:
    ReplayPlayer() = default;
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // False, and why on stderr, for a missing or damaged file.
    bool load(const std::string& path);
    const melodrift::Replay& getReplay() const { return m_replay; }
    // From the first frame on; done() once the run has ended or could not be played.
    void attach();
    bool done() const { return m_done; }
    // Prints the outcome beside the recorded one; 0 when they match, 1 when not.
    int report() const;

private:
    melodrift::Replay m_replay;
    std::string m_path;
    bool m_attached = false;
    bool m_done = false;
    std::optional<melodrift::ReplayOutcome> m_outcome;
    std::string m_error;
};

} // namespace desktop
