// Reports once: a second end of the same playback is ignored.
#include "game/gameplay/ReplayPlayback.h"

namespace melodrift {

ReplayPlayback& ReplayPlayback::getInstance()
{
    static ReplayPlayback instance;
    return instance;
}

void ReplayPlayback::start(Replay replay, Finished finished)
{
    m_replay = std::move(replay);
    m_finished = std::move(finished);
}

void ReplayPlayback::stop()
{
    m_replay.reset();
    m_finished = nullptr;
}

void ReplayPlayback::finish(const ReplayOutcome& outcome)
{
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished) finished(outcome, {});
}

void ReplayPlayback::fail(const std::string& error)
{
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished) finished({}, error);
}

} // namespace melodrift
