// Node bookkeeping: child order, stage hooks that pause and resume what the node runs, and the
// transforms between node, parent and world space.
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <numbers>
#include <typeinfo>

namespace engine {

namespace {

unsigned nextOrderOfArrival()
{
    // One counter serves all parents, so a later stamp means a later arrival anywhere in the scene
    // graph.
    static unsigned counter = 0;
    return ++counter;
}

Scheduler& scheduler() { return Director::getInstance().getScheduler(); }
ActionManager& actions() { return Director::getInstance().getActionManager(); }

// Scheduled callbacks hold the node alive while they run, so one may remove its own node.
Node::Callback keepingAlive(Node* node, Node::Callback callback)
{
    // The capture is a plain pointer: a RefPtr here would make the stored callback an owner of the
    // node, which then could not reach its destructor until something unscheduled it.
    return [node, callback = std::move(callback)](float dt) {
        RefPtr<Node> keep(node);
        callback(dt);
    };
}

} // namespace

Node* Node::create() { return createAndInit(new Node()); }

Node::~Node()
{
    for (Node* child : m_children) {
        // The link is cleared before the release, because a child that is retained elsewhere
        // outlives this node and would be left pointing at it.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // Actions, timers and listeners are registered under this address, so they have to be dropped
    // before the memory goes.
    actions().forgetTarget(this);
    scheduler().unscheduleAllForTarget(this);
    EventDispatcher::getInstance().removeEventListenersForTarget(this);
}

std::string Node::getClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer that the caller must free, or null on failure,
    // which std::free accepts.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces (outside template arguments, which the game's classes never have).
    const size_t template_start = name.find('<');
    // Without a '<' the search starts at the end of the name: in "engine::LayerColor" it finds
    // "::" at 6, and erasing 8 characters leaves "LayerColor".
    const size_t last = name.rfind("::", template_start);
    if (last != std::string::npos) name.erase(0, last + 2);
    return name;
}

void Node::setPosition(const Vec2& position) { m_position = position; }

Vec2 Node::getAnchorPointInPoints() const
{
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

bool Node::isShown() const
{
    // One hidden ancestor hides the node. Being on stage is not checked, so a detached node can
    // count as shown.
    for (const Node* node = this; node; node = node->m_parent) {
        if (!node->m_visible) return false;
    }
    return true;
}

uint8_t Node::getDisplayedOpacity() const
{
    // Climbs the parents on demand, so the value holds even before the first visit(), up to the
    // first parent that does not cascade. Division truncates: 128 under a parent showing 128 gives
    // 16384 / 255 = 64.
    if (m_parent && m_parent->m_cascadeOpacity) return static_cast<uint8_t>(m_opacity * m_parent->getDisplayedOpacity() / 255);
    return m_opacity;
}

Color3B Node::getDisplayedColor() const
{
    if (m_parent && m_parent->m_cascadeColor) {
        const Color3B p = m_parent->getDisplayedColor();
        return {static_cast<uint8_t>(m_color.r * p.r / 255), static_cast<uint8_t>(m_color.g * p.g / 255),
                static_cast<uint8_t>(m_color.b * p.b / 255)};
    }
    return m_color;
}

// --- hierarchy

void Node::setLocalZOrder(int z)
{
    if (z == m_localZOrder) return;
    m_localZOrder = z;
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    // The node leaves the list before insertChild searches it, since its z has already changed and
    // the search needs sorted siblings. The reference taken in addChild carries over. With its new
    // stamp the node goes behind none of its equals: it is placed last among siblings of the new
    // z.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_orderOfArrival = nextOrderOfArrival();
    m_parent->insertChild(this);
}

void Node::insertChild(Node* child)
{
    // Arrival only grows, so the new child goes after every sibling of the same z.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), child->m_localZOrder,
                               [](int z, const Node* n) { return z < n->m_localZOrder; });
    // The list stays sorted by z, which visit() relies on: among -1, 0, 0, 2 a new 0 goes to index
    // 3, just before the 2.
    m_children.insert(at, child);
}

void Node::addChild(Node* child)
{
    if (child) addChild(child, child->m_localZOrder);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (!child) return;
    addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child) return;
    // A child is not moved between parents: it must be removed from the old one first, otherwise
    // the call changes nothing but the log.
    if (child->m_parent || child == this) {
        logError("Node::addChild: '%s' already has a parent", child->m_name.c_str());
        return;
    }
    // This reference belongs to m_children; detachChild or the destructor gives it back.
    child->retain();
    child->m_tag = tag;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = nextOrderOfArrival();
    child->m_parent = this;
    insertChild(child);
    // A child that joins a running parent catches up at once. If the parent is still between its
    // two enter hooks, the second one is left to the parent's own onEnterTransitionDidFinish,
    // which passes it on to its children.
    if (m_running) {
        child->onEnter();
        if (m_enteredFully) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child) return;
    child->m_name = name;
    addChild(child, localZOrder, child->m_tag);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) detachChild(static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(size_t index, bool cleanup)
{
    Node* child = m_children[index];
    // Keeps the child valid to the end of this function, even if a hook removes it or the release
    // below drops the last other reference.
    RefPtr<Node> keep(child);
    // The exit hooks and cleanup run while the child is still attached, so they can still reach
    // the parent.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The hooks may have rearranged the children.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // A hook has already removed the child, and the list's reference went with it; a second
    // release would be one too many.
    if (it == m_children.end()) return;
    m_children.erase(it);
    child->m_parent = nullptr;
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // Unless the caller holds a reference, the node may be destroyed when this returns, so it must
    // not be used afterwards.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

// Looks at the list afresh each time, because exit hooks may add or remove siblings; a child added
// by a hook is removed as well.
void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    while (!m_children.empty()) detachChild(m_children.size() - 1, cleanup);
}

Node* Node::getChildByTag(int tag) const
{
    // Searches direct children only, in draw order, so among equal tags the one with the lowest z
    // wins.
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : m_children) {
        if (child->m_name == name) return child;
    }
    return nullptr;
}

// --- transforms

AffineTransform Node::getNodeToParentTransform() const
{
    // position * rotation * scale * (-anchor); rotation is clockwise with y up
    const float radians = -m_rotation * std::numbers::pi_v<float> / 180.f;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    AffineTransform t;
    // At rotation 90 and scale 1 the cosine is 0 and the sine -1, so the point (1, 0) turns to (0,
    // -1): from right to down, which is clockwise.
    t.a = cosR * m_scaleX;
    t.b = sinR * m_scaleX;
    t.c = -sinR * m_scaleY;
    t.d = cosR * m_scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    // Chosen so that the anchor lands exactly on the position. For a 100 x 50 node with anchor
    // (0.5, 0.5), scale 2 and position (200, 300) the anchor is (50, 25), giving tx = 200 - 100 =
    // 100 and ty = 300 - 50 = 250.
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last. This walks to the root on each call, while visit() hands the product down.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measured from the anchor instead of the lower left corner: a world point on the anchor gives
    // (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const
{
    // In the parent's space and without the children. Rotation widens it: a 100 x 100 node turned
    // by 45 degrees has a box of about 141 x 141.
    return getNodeToParentTransform().applyToRect({0.f, 0.f, m_contentSize.width, m_contentSize.height});
}

// --- stage hooks

void Node::onEnter()
{
    // Set before the children enter, so a child added by one of their hooks is entered by
    // addChild.
    m_running = true;
    // A copy that holds references, since hooks may change m_children during the loop. The test
    // below skips children that have left meanwhile or have already entered.
    const std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const auto& child : children) {
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
    // Starts what was scheduled, run or paused while the node was off stage.
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    // Set first, so a child added by a hook during the loop gets this call from addChild, as the
    // copy does not contain it.
    m_enteredFully = true;
    const std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const auto& child : children) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    const std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const auto& child : children) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    // The node's own timers, actions and listeners stop before the children leave, and m_running
    // falls last, the reverse of onEnter.
    pause();
    m_enteredFully = false;
    const std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const auto& child : children) {
        if (child->m_parent == this && child->m_running) child->onExit();
    }
    m_running = false;
}

void Node::cleanup()
{
    // Removes for the whole subtree what onExit only pauses. A node detached without cleanup keeps
    // its actions and timers, and they resume when it enters again.
    stopAllActions();
    unscheduleAllCallbacks();
    EventDispatcher::getInstance().removeEventListenersForTarget(this);
    const std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const auto& child : children) child->cleanup();
}

void Node::pause()
{
    // Affects this node alone; children are paused by their own onExit.
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    EventDispatcher::getInstance().pauseEventListenersForTarget(this);
}

void Node::resume()
{
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    EventDispatcher::getInstance().resumeEventListenersForTarget(this);
}

// --- actions

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    // Off stage the action is added paused, and onEnter lets it go through resume().
    actions().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

// --- scheduled callbacks

void Node::schedule(Callback callback, const std::string& key)
{
    schedule(std::move(callback), 0.f, Scheduler::RepeatForever, 0.f, key);
}

void Node::schedule(Callback callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, Scheduler::RepeatForever, 0.f, key);
}

void Node::schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key)
{
    // The other schedule overloads and scheduleOnce end here, so their callbacks too are kept
    // alive and start paused while the node is off stage.
    scheduler().schedule(keepingAlive(this, std::move(callback)), this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(Callback callback, float delay, const std::string& key)
{
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

void Node::scheduleUpdateWithPriority(int priority)
{
    scheduler().scheduleUpdate(keepingAlive(this, [this](float dt) { update(dt); }), this, priority, !m_running);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

// --- drawing

void Node::visit(const AffineTransform& parentToWorld, uint8_t parentOpacity, const Color3B& parentColor)
{
    // Skips the whole subtree, and leaves the stored displayed opacity and colour as they were at
    // the last visit.
    if (!m_visible) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    m_displayedOpacity = static_cast<uint8_t>(m_opacity * parentOpacity / 255);
    m_displayedColor = {static_cast<uint8_t>(m_color.r * parentColor.r / 255),
                        static_cast<uint8_t>(m_color.g * parentColor.g / 255),
                        static_cast<uint8_t>(m_color.b * parentColor.b / 255)};
    // Without cascading, children start again from full opacity and white, the same rule
    // getDisplayedOpacity and getDisplayedColor follow from below.
    const uint8_t childOpacity = m_cascadeOpacity ? m_displayedOpacity : 255;
    const Color3B childColor = m_cascadeColor ? m_displayedColor : Color3B::white();
    size_t i = 0;
    // Children with negative z are drawn first and so lie behind the node. The index runs on into
    // the second loop: with z of -1, 0, 2 it stops at 1, the node draws, then the other two follow
    // on top.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visit(toWorld, childOpacity, childColor);
    draw(toWorld);
    for (; i < m_children.size(); ++i) m_children[i]->visit(toWorld, childOpacity, childColor);
}

} // namespace engine
