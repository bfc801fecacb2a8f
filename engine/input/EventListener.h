// Listeners the dispatcher calls: one-by-one touch listeners (a listener claims a touch by
// returning true from onTouchBegan and then gets its moves and its end), key listeners and
// wheel listeners.
#pragma once

#include "engine/base/Ref.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Touch.h"

#include <functional>

namespace engine {

class Node;

class EventListener : public Ref {
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Set by the dispatcher while the listener's node is off stage.
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    Node* getSceneGraphNode() const { return m_node; }
    void setSceneGraphNode(Node* node) { m_node = node; }
    int getFixedPriority() const { return m_fixedPriority; }
    void setFixedPriority(int priority) { m_fixedPriority = priority; }
    bool isRegistered() const { return m_registered; }
    void setRegistered(bool registered) { m_registered = registered; }

protected:
    EventListener() = default;

private:
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    // A swallowing listener that claims a touch hides it from the listeners below.
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

private:
    EventListenerTouchOneByOne() = default;
    bool m_swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    // Both, with the whole event: its time stamp for those who judge by it.
    std::function<void(const KeyEvent&)> onKey;

private:
    EventListenerKeyboard() = default;
};

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();

    // True when the listener used the turn; the listeners behind it then do not get it.
    std::function<bool(const ScrollEvent&)> onScroll;

private:
    EventListenerMouse() = default;
};

} // namespace engine
