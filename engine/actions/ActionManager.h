// Runs the actions of every node, in the order they were started, and drops them when done.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace engine {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once; paused pauses the whole target.
    void addAction(Action* action, Node* target, bool paused);
    // Removing stops the action (an action removed mid-step finishes that step inertly).
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    // Forgets a dying target's actions without stopping them (they would touch the target).
    void forgetTarget(Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target) { m_pausedTargets.insert(target); }
    void resumeTarget(Node* target) { m_pausedTargets.erase(target); }
    bool isTargetPaused(const Node* target) const { return m_pausedTargets.count(target) != 0; }

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        bool removed = false;
    };
    void removeEntry(Entry& entry, bool stop);
    void compact();

    std::vector<Entry> m_entries;
    std::unordered_set<const Node*> m_pausedTargets;
    bool m_updating = false;
};

} // namespace engine
