// The action protocol: an action is started on a target, advanced by step(dt) (or driven by a
// parent through update(t) with t in 0..1), and stopped when done or removed.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int InvalidTag = -1;

    virtual void startWithTarget(Node* target) { m_target = target; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Sets the state at a fraction of the duration; parents drive children through this.
    virtual void update(float t) { (void)t; }
    virtual void stop() { m_target = nullptr; }
    virtual bool isDone() const = 0;
    // A fresh copy, not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    template <typename T> static T* make(T* action)
    {
        action->autorelease();
        return action;
    }

    Node* m_target = nullptr;
    int m_tag = InvalidTag;
};

// An action with a known length; a length of 0 is instant.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration) {}
    float m_duration;
};

// Runs over its duration; time past the end is kept (getElapsed) so a parent can carry it on.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return m_elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    float m_elapsed = 0.f;
};

// Does its work once, at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    // Fires once, whatever t is.
    void update(float t) override;
    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() : FiniteTimeAction(0.f) {}
    virtual void execute() = 0;
    bool m_done = false;
};

} // namespace engine
