// Keeps replays in the writable folder's Replays/: the last runs as "run-NNNNNN.mdr" and the best
// run of each song as "best-SONGID.mdr". Each file is written to a temporary name and renamed.
#pragma once

#include "game/storage/Replay.h"

#include <optional>
#include <string>

namespace melodrift {

class ReplayStore {
public:
    static constexpr int kRecentRuns = 50;

    static std::string folder();
    // Stores a finished run: as the newest of the recent runs (the oldest beyond the limit go)
    // and as its song's best when it scores more than the best kept (or that one is damaged).
    // The path of the recent run's file, empty when it could not be written.
    static std::string save(const Replay& replay);
    // Nothing for a missing or damaged file; the reason is logged.
    static std::optional<Replay> load(const std::string& path);
    static std::string bestPath(int songId);
};

} // namespace melodrift
