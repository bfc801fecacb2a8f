// One flat list of running actions; during a pass removals only mark entries, and the target
// is held alive while its action steps so a callback may remove its own node.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// Starts actions on nodes, steps them once per update and stops them when they are done or
// removed. New entries go to the back of one list, which update walks in order. Removal has two
// stages: removeEntry marks the entry and stops its action, then compact erases the marked
// entries, but only outside an update pass, so indices stay valid during it. Lookups and passes
// therefore skip marked entries.
void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) return;
    // Marked entries do not count, so an action removed earlier in the same pass can be added
    // again before compact erases its old entry.
    const bool running =
        std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return !e.removed && e.action.get() == action; });
    if (running) {
        logError("ActionManager: an action can run only once at a time");
        return;
    }
    m_entries.push_back({RefPtr<Action>(action), target, false});
    if (paused) pauseTarget(target);
    // Started only after it is listed, so code run by the start can already find the action by its
    // tag.
    action->startWithTarget(target);
}

void ActionManager::removeEntry(Entry& entry, bool stop)
{
    if (entry.removed) return;
    // Marked before stop(), so a nested removal of the same entry returns at the check above and
    // the action is not stopped twice.
    entry.removed = true;
    // Hold the action: stop() may run code that touches the list.
    RefPtr<Action> action = entry.action;
    if (stop) action->stop();
}

void ActionManager::removeAction(Action* action)
{
    // Indexed rather than iterated, as stop() may add actions and make the vector reallocate.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].action.get() == action) removeEntry(m_entries[i], true);
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].target == target) removeEntry(m_entries[i], true);
    }
    compact();
}

void ActionManager::forgetTarget(Node* target)
{
    for (auto& entry : m_entries) {
        if (entry.target == target) entry.removed = true;
    }
    // The set is keyed by address; a later node at the same address would otherwise begin paused.
    m_pausedTargets.erase(target);
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            removeEntry(e, true);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.removed && e.target == target && e.action->getTag() == tag) removeEntry(e, true);
    }
    compact();
}

void ActionManager::removeAllActions()
{
    for (size_t i = 0; i < m_entries.size(); ++i) removeEntry(m_entries[i], true);
    // Pauses are dropped here, while the per-target removals leave them in place.
    m_pausedTargets.clear();
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const auto& e : m_entries) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return !e.removed && e.target == target; }));
}

void ActionManager::compact()
{
    if (!m_updating) std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
}

void ActionManager::update(float dt)
{
    m_updating = true;
    // Actions started during the pass take their first step next frame.
    for (size_t i = 0, n = m_entries.size(); i < n; ++i) {
        // An action of a paused target stays listed and simply gets no time.
        if (m_entries[i].removed || isTargetPaused(m_entries[i].target)) continue;
        RefPtr<Node> keepTarget(m_entries[i].target);
        RefPtr<Action> action = m_entries[i].action;
        action->step(dt);
        // The list may have grown (and moved) during the step.
        if (!m_entries[i].removed && action->isDone()) removeEntry(m_entries[i], true);
    }
    m_updating = false;
    // Must follow the reset of m_updating, or compact would do nothing.
    compact();
}

} // namespace engine
