// Input events waiting for the next frame, in arrival order; a press and a release inside one
// frame are both kept. An event that comes without a time stamp (0) is stamped as it is queued,
// on the monotonic clock like every other. Main thread only.
#pragma once

#include "engine/input/InputEvents.h"

#include <variant>
#include <vector>

namespace engine {

class InputQueue {
public:
    using Event = std::variant<TouchEvent, KeyEvent, ScrollEvent>;

    static InputQueue& getInstance();
    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;

    void push(TouchEvent event);
    void push(KeyEvent event);
    void push(ScrollEvent event);
    bool empty() const { return m_events.empty(); }
    void clear() { m_events.clear(); }
    // Hands over everything queued; the caller's vector keeps its capacity across frames.
    void takeAll(std::vector<Event>& into);

private:
    InputQueue() = default;
    std::vector<Event> m_events;
};

} // namespace engine
