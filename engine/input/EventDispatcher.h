// Delivers queued input to listeners. Touches go front-most first: listeners with a negative
// fixed priority, then those attached to nodes in reverse draw order (the overlay node before
// the running scene), then positive fixed priorities. Each touch id is claimed on its own.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Touch.h"

#include <map>
#include <vector>

namespace engine {

class Node;

class EventDispatcher {
public:
    static EventDispatcher& getInstance();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener follows the node: paused while it is off stage, removed when it is cleaned up.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Lower runs first; negative before every node, positive after. 0 counts as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // Off: events are dropped (touches in progress are cancelled).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    void dispatchTouchEvent(const TouchEvent& event);
    void dispatchKeyEvent(const KeyEvent& event);
    // Front-most first, until a listener uses the turn.
    void dispatchScrollEvent(const ScrollEvent& event);
    // Ends every touch in progress with a cancel, as when a scene changes under the finger.
    void cancelAllTouches();

    size_t getActiveTouchCount() const { return m_touches.size(); }
    // The touch listeners on nodes that may take a touch now, front-most first.
    std::vector<RefPtr<EventListenerTouchOneByOne>> nodeTouchListenersFrontToBack() const;

private:
    EventDispatcher() = default;

    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };

    void add(EventListener* listener);
    // Listeners that may receive an event now, front first.
    template <typename L> std::vector<RefPtr<L>> orderedListeners() const;
    static bool canReceive(const EventListener& listener);
    void endTouch(int id, TouchPhase phase, const TouchEvent* event);

    std::vector<RefPtr<EventListener>> m_listeners;
    std::map<int, ActiveTouch> m_touches;
    bool m_enabled = true;
};

} // namespace engine
