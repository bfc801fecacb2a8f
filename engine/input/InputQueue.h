// Input events waiting for the next frame, in arrival order; a press and a release inside one
// frame are both kept. Main thread only.
#pragma once

#include "engine/input/InputEvents.h"

#include <variant>
#include <vector>

namespace engine {

class InputQueue {
public:
    using Event = std::variant<TouchEvent, KeyEvent>;

    static InputQueue& getInstance();
    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;

    void push(const TouchEvent& event) { m_events.emplace_back(event); }
    void push(const KeyEvent& event) { m_events.emplace_back(event); }
    bool empty() const { return m_events.empty(); }
    void clear() { m_events.clear(); }
    // Hands over everything queued; the caller's vector keeps its capacity across frames.
    void takeAll(std::vector<Event>& into);

private:
    InputQueue() = default;
    std::vector<Event> m_events;
};

} // namespace engine
