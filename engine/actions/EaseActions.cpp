// The ease wrapper.
#include "engine/actions/EaseActions.h"

namespace engine {

// Wraps a timed action of the same length and passes it progress bent by a curve.
ActionEase::ActionEase(ActionInterval* inner, Curve curve)
    : ActionInterval(inner->getDuration()), m_inner(inner), m_curve(std::move(curve))
{
}

ActionEase* ActionEase::create(ActionInterval* inner, Curve curve)
{
    return inner && curve ? make(new ActionEase(inner, std::move(curve))) : nullptr;
}

ActionEase* ActionEase::clone() const { return create(m_inner->clone(), m_curve); }

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

// The end is pinned to 1, so rounding in the curve cannot leave the inner action short of its
// final state.
void ActionEase::update(float t) { m_inner->update(t >= 1.f ? 1.f : m_curve(t)); }

void ActionEase::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

} // namespace engine
