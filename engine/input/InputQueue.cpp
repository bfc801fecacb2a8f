// The queue between the platform edge and the frame loop.
#include "engine/input/InputQueue.h"

#include "engine/platform/Clock.h"

namespace engine {

// Gathers touches, keys and wheel turns in one list through three push overloads that share the
// stamping rule, until takeAll moves the whole batch out in one step.
InputQueue& InputQueue::getInstance()
{
    static InputQueue queue;
    return queue;
}

void InputQueue::push(TouchEvent event)
{
    if (event.timestamp <= 0.0) event.timestamp = Clock::getInstance().monotonic();
    m_events.emplace_back(event);
}

void InputQueue::push(KeyEvent event)
{
    if (event.timestamp <= 0.0) event.timestamp = Clock::getInstance().monotonic();
    m_events.emplace_back(event);
}

void InputQueue::push(ScrollEvent event)
{
    if (event.timestamp <= 0.0) event.timestamp = Clock::getInstance().monotonic();
    m_events.emplace_back(event);
}

void InputQueue::takeAll(std::vector<Event>& into)
{
    // Cleared first, because whatever the caller's vector still held would be swapped in and
    // queued again.
    into.clear();
    into.swap(m_events);
}

} // namespace engine
