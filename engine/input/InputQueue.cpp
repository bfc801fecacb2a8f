// The queue between the platform edge and the frame loop.
#include "engine/input/InputQueue.h"

namespace engine {

InputQueue& InputQueue::getInstance()
{
    static InputQueue queue;
    return queue;
}

void InputQueue::takeAll(std::vector<Event>& into)
{
    into.clear();
    into.swap(m_events);
}

} // namespace engine
