// Stepping of timed and instant actions.
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// A fixed dt summed in floats lands a hair short of round durations.
constexpr float Epsilon = 1e-5f;
} // namespace

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0.f;
}

void ActionInterval::step(float dt)
{
    m_elapsed += dt;
    update(isDone() || m_duration <= 0.f ? 1.f : std::clamp(m_elapsed / m_duration, 0.f, 1.f));
}

bool ActionInterval::isDone() const { return m_elapsed + Epsilon >= m_duration; }

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) { update(1.f); }

void ActionInstant::update(float)
{
    if (m_done) return;
    m_done = true;
    execute();
}

} // namespace engine
