// Reports once: a second end of the same playback is ignored. The replay stays readable after
// its end (the play scene still asks for it as it leaves); only its input stops.
#include "game/gameplay/ReplayPlayback.h"

#include "engine/scene/Director.h"

namespace melodrift {

ReplayPlayback& ReplayPlayback::getInstance()
{
    static ReplayPlayback instance;
    return instance;
}

void ReplayPlayback::start(Replay replay, Finished finished)
{
    detachFeeder();
    m_replay = std::move(replay);
    m_finished = std::move(finished);
    m_feeder = std::make_unique<ReplayFeeder>(*m_replay);
    m_listenerId = engine::Director::getInstance().addFrameListener([this](float) {
        if (m_feeder) m_feeder->step();
    });
}

void ReplayPlayback::detachFeeder()
{
    if (m_listenerId) engine::Director::getInstance().removeFrameListener(m_listenerId);
    m_listenerId = 0;
    m_feeder.reset();
}

void ReplayPlayback::stop()
{
    detachFeeder();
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
