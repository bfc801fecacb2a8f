// Touch and key delivery. The front-to-back order is worked out per event from the live scene
// graph, so it always matches what is drawn.
#include "engine/input/EventDispatcher.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Reverse draw order: children above zero (last first), the node, then the children below.
void collectFrontToBack(Node* node, const std::unordered_map<Node*, std::vector<EventListener*>>& byNode,
                        std::vector<EventListener*>& out)
{
    // Lets the caller pass the overlay node or running scene without checking that there is one.
    if (!node) return;
    const auto& children = node->getChildren();
    size_t i = children.size();
    // Relies on the children being sorted by z order. The loop stops at the first negative one and
    // leaves i there for the last loop: with orders -1, 0, 2 the visit goes 2, 0, the node itself,
    // then -1.
    for (; i > 0 && children[i - 1]->getLocalZOrder() >= 0; --i) collectFrontToBack(children[i - 1], byNode, out);
    if (auto it = byNode.find(node); it != byNode.end()) {
        // Of several listeners on one node, the last added goes first.
        out.insert(out.end(), it->second.rbegin(), it->second.rend());
    }
    for (; i > 0; --i) collectFrontToBack(children[i - 1], byNode, out);
}

} // namespace

EventDispatcher& EventDispatcher::getInstance()
{
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::add(EventListener* listener)
{
    listener->setRegistered(true);
    m_listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    // A listener that is already registered is ignored, so it has to be removed before it can move
    // to another node.
    if (!listener || !node || listener->isRegistered()) return;
    listener->setSceneGraphNode(node);
    listener->setFixedPriority(0);
    // On a node that is not running yet the listener starts paused and gets nothing until
    // resumeEventListenersForTarget() is called for that node.
    listener->setPaused(!node->isRunning());
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    if (!listener || listener->isRegistered()) return;
    listener->setSceneGraphNode(nullptr);
    // Zero is what node listeners carry, so a fixed priority of 0 becomes 1.
    listener->setFixedPriority(priority == 0 ? 1 : priority);
    listener->setPaused(false);
    add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener) return;
    // Cleared before the erase, which may drop the last reference. A dispatch in progress works on
    // its own list and skips this listener by the flag.
    listener->setRegistered(false);
    std::erase_if(m_listeners, [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node)
{
    std::erase_if(m_listeners, [&](const auto& l) {
        if (l->getSceneGraphNode() != node) return false;
        l->setRegistered(false);
        return true;
    });
}

void EventDispatcher::removeAllEventListeners()
{
    for (auto& l : m_listeners) l->setRegistered(false);
    m_listeners.clear();
    // Touches in progress are dropped here without a cancel callback.
    m_touches.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node)
{
    for (auto& l : m_listeners) {
        if (l->getSceneGraphNode() == node) l->setPaused(true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node)
{
    for (auto& l : m_listeners) {
        if (l->getSceneGraphNode() == node) l->setPaused(false);
    }
}

void EventDispatcher::setEnabled(bool enabled)
{
    // Once disabled, moves and ends are dropped on arrival, so the claimers have to hear now that
    // their touches are over.
    if (!enabled) cancelAllTouches();
    m_enabled = enabled;
}

bool EventDispatcher::canReceive(const EventListener& listener)
{
    return listener.isRegistered() && listener.isEnabled() && !listener.isPaused();
}

template <typename L> std::vector<RefPtr<L>> EventDispatcher::orderedListeners() const
{
    std::vector<EventListener*> before, after, graph;
    std::unordered_map<Node*, std::vector<EventListener*>> byNode;
    for (const auto& l : m_listeners) {
        if (!dynamic_cast<L*>(l.get()) || !canReceive(*l)) continue;
        if (Node* node = l->getSceneGraphNode()) {
            byNode[node].push_back(l.get());
        } else {
            (l->getFixedPriority() < 0 ? before : after).push_back(l.get());
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    // Stable, so listeners of equal priority keep the order in which they were added.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // The tree is walked only when a node listener of this kind can receive. One whose node is in
    // neither tree is not reached and gets no event.
    if (!byNode.empty()) {
        Director& director = Director::getInstance();
        collectFrontToBack(director.getOverlayNode(), byNode, graph);
        collectFrontToBack(director.getRunningScene(), byNode, graph);
    }
    std::vector<RefPtr<L>> ordered;
    for (auto* group : {&before, &graph, &after}) {
        // The RefPtrs keep each listener alive while callbacks add or remove others. The static
        // cast relies on the dynamic_cast filter above.
        for (EventListener* l : *group) ordered.emplace_back(static_cast<L*>(l));
    }
    return ordered;
}

std::vector<RefPtr<EventListenerTouchOneByOne>> EventDispatcher::nodeTouchListenersFrontToBack() const
{
    std::vector<RefPtr<EventListenerTouchOneByOne>> listeners = orderedListeners<EventListenerTouchOneByOne>();
    std::erase_if(listeners, [](const auto& listener) { return !listener->getSceneGraphNode(); });
    return listeners;
}

void EventDispatcher::dispatchTouchEvent(const TouchEvent& event)
{
    if (!m_enabled) return;
    // Moves, ends and cancels skip the ordering and go straight to the listeners that claimed the
    // touch at its beginning.
    if (event.phase != TouchPhase::Began) {
        endTouch(event.id, event.phase, &event);
        return;
    }
    // A begin for a finger we think is still down: that old touch is over.
    if (m_touches.count(event.id)) endTouch(event.id, TouchPhase::Cancelled, nullptr);
    // Entered before anyone is asked, so a callback that cancels all touches also ends this one.
    auto [it, inserted] = m_touches.emplace(event.id, ActiveTouch{Touch(event.id, event.designLocation, event.timestamp), {}});
    (void)inserted;
    const int id = event.id;
    for (auto& listener : orderedListeners<EventListenerTouchOneByOne>()) {
        // Checked again because an earlier callback in this loop may have removed, disabled or
        // paused this listener.
        if (!canReceive(*listener) || !listener->onTouchBegan) continue;
        // Holds the node through the callback, which may take it out of the scene and drop its
        // last reference.
        RefPtr<Node> keep(listener->getSceneGraphNode());
        // Callbacks can change m_touches, so the entry is looked up again before and after each
        // one instead of trusting the iterator. If it is gone, the touch is already over and
        // nobody further is asked.
        it = m_touches.find(id);
        if (it == m_touches.end()) return;
        if (!listener->onTouchBegan(&it->second.touch)) continue;
        it = m_touches.find(id);
        if (it == m_touches.end()) return;
        it->second.claimers.push_back(listener);
        // A claimer that does not swallow lets the search go on, so one touch can have several
        // claimers.
        if (listener->isSwallowTouches()) break;
    }
    it = m_touches.find(id);
    // An unclaimed touch is forgotten; its later moves and end then find no entry in endTouch()
    // and stop there.
    if (it != m_touches.end() && it->second.claimers.empty()) m_touches.erase(it);
}

void EventDispatcher::endTouch(int id, TouchPhase phase, const TouchEvent* event)
{
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    // A cancel made by the dispatcher itself has no event, so the touch keeps its last position.
    if (event) it->second.touch.moveTo(event->designLocation, event->timestamp);
    // Copies: a callback may start or end touches.
    Touch touch = it->second.touch;
    const auto claimers = it->second.claimers;
    // Erased before the callbacks run, so one that cancels all touches does not end this touch a
    // second time, and one that begins the same id gets a fresh entry.
    if (phase != TouchPhase::Moved) m_touches.erase(it);
    for (const auto& listener : claimers) {
        // isEnabled() is not consulted: a listener disabled in mid-touch still gets the moves and
        // the end of what it claimed.
        if (!listener->isRegistered() || listener->isPaused()) continue;
        RefPtr<Node> keep(listener->getSceneGraphNode());
        switch (phase) {
        case TouchPhase::Moved:
            if (listener->onTouchMoved) listener->onTouchMoved(&touch);
            break;
        case TouchPhase::Ended:
            if (listener->onTouchEnded) listener->onTouchEnded(&touch);
            break;
        case TouchPhase::Cancelled:
            if (listener->onTouchCancelled) listener->onTouchCancelled(&touch);
            break;
        case TouchPhase::Began: break;
        }
    }
}

void EventDispatcher::cancelAllTouches()
{
    // The ids are gathered first because endTouch() erases from the map, which would break a loop
    // running over it.
    std::vector<int> ids;
    for (const auto& [id, active] : m_touches) ids.push_back(id);
    for (int id : ids) endTouch(id, TouchPhase::Cancelled, nullptr);
}

void EventDispatcher::dispatchKeyEvent(const KeyEvent& event)
{
    if (!m_enabled) return;
    // Keys are not claimed or swallowed: each listener able to receive gets the event, first
    // through the pressed or released handler, then through onKey.
    for (auto& listener : orderedListeners<EventListenerKeyboard>()) {
        if (!canReceive(*listener)) continue;
        RefPtr<Node> keep(listener->getSceneGraphNode());
        const auto& handler = event.pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(event.code);
        if (listener->onKey) listener->onKey(event);
    }
}

void EventDispatcher::dispatchScrollEvent(const ScrollEvent& event)
{
    if (!m_enabled) return;
    for (auto& listener : orderedListeners<EventListenerMouse>()) {
        if (!canReceive(*listener) || !listener->onScroll) continue;
        RefPtr<Node> keep(listener->getSceneGraphNode());
        // The first listener to return true uses up the turn; on false it passes to the next one
        // behind.
        if (listener->onScroll(event)) return;
    }
}

} // namespace engine
