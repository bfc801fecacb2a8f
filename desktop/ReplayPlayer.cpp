// The playback feeds the recorded input itself (game/gameplay/ReplayFeeder); this end of it
// reads the file and reports.
#include "desktop/ReplayPlayer.h"

#include "game/gameplay/ReplayPlayback.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace desktop {

// The callback given to start() writes through this player, so an attached player stops the shared
// playback before its members go away. A player that was never attached leaves the playback alone.
ReplayPlayer::~ReplayPlayer()
{
    if (m_attached) melodrift::ReplayPlayback::getInstance().stop();
}

bool ReplayPlayer::load(const std::string& path)
{
    // Kept before the file is opened, because report() names the path in its messages.
    m_path = path;
    // Binary mode hands readReplay() the bytes as they stand in the file, with no line-end
    // translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "melodrift: cannot read the replay %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<melodrift::Replay> replay = melodrift::readReplay(text.str(), error);
    if (!replay) {
        std::fprintf(stderr, "melodrift: the replay %s is damaged: %s\n", path.c_str(), error.c_str());
        return false;
    }
    // Reached only with a complete replay, so a failed load leaves m_replay as it was.
    m_replay = std::move(*replay);
    return true;
}

void ReplayPlayer::attach()
{
    // One start for each player: a second call would start the playback again from the beginning
    // of the same replay.
    if (m_attached) return;
    m_attached = true;
    melodrift::ReplayPlayback::getInstance().start(m_replay,
                                                   [this](const melodrift::ReplayOutcome& outcome, const std::string& error) {
                                                       m_done = true;
                                                       // An empty error string is the sign of success.
                                                       // Exactly one of m_outcome and m_error is filled
                                                       // from this call, and report() tells the cases apart
                                                       // by that.
                                                       if (error.empty()) m_outcome = outcome;
                                                       else m_error = error;
                                                   });
}

int ReplayPlayer::report() const
{
    if (!m_error.empty()) {
        std::fprintf(stderr, "melodrift: %s: %s\n", m_path.c_str(), m_error.c_str());
        return 1;
    }
    // Neither an error nor an outcome means the callback has not come, for instance when the
    // program was closed in the middle of the run.
    if (!m_outcome) {
        std::fprintf(stderr, "melodrift: %s: the run did not end\n", m_path.c_str());
        return 1;
    }
    const std::string played = melodrift::describeOutcome(*m_outcome);
    std::printf("replayed %s\n", played.c_str());
    if (*m_outcome == m_replay.outcome) return 0;
    std::printf("recorded %s\n", melodrift::describeOutcome(m_replay.outcome).c_str());
    std::fprintf(stderr, "melodrift: %s: the replay differs from its record\n", m_path.c_str());
    return 1;
}

} // namespace desktop
