// Actions made of actions: in turn (sequence), together (spawn), repeated, repeated forever and
// at another speed. Time left over when a step ends carries into the next step.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {

// Declares actions that hold other actions by reference and run them on the same target. The
// finite ones compute their length from their parts at construction and are driven by update(t),
// so they can be nested in one another. The endless and speed-scaled ones derive from Action
// directly and are driven by step(dt), so they do not fit where a FiniteTimeAction is required.
// Objects come from the create functions, as the constructors are private.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Lets pointers to different action classes be listed directly; each converts to
    // FiniteTimeAction* before the vector overload is called.
    template <typename... A> static Sequence* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // Index of the part in progress; equals m_actions.size() once all have finished.
    size_t m_current = 0;
    // True while the part at m_current has been started and not yet stopped.
    bool m_currentStarted = false;
};

// Lasts as long as its longest part; shorter parts end earlier.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A> static Spawn* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // One flag per part, sized by startWithTarget and empty before it.
    std::vector<bool> m_finished;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times;
    // Number of passes completed, from 0 up to m_times.
    unsigned m_pass = 0;
};

// Needs an ActionInterval because it reads getElapsed() to carry leftover time into the next pass.
// It does not end by itself and runs until removed.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;

private:
    explicit RepeatForever(ActionInterval* action) : m_inner(action) {}
    RefPtr<ActionInterval> m_inner;
};

// Runs the inner action at a multiple of real time.
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed);
    void startWithTarget(Node* target) override;
    // With a speed of 2, a dt of 0.5 s advances the inner action by 1 s.
    void step(float dt) override { m_inner->step(dt * m_speed); }
    void stop() override;
    bool isDone() const override { return m_inner->isDone(); }
    Speed* clone() const override;
    float getSpeed() const { return m_speed; }
    // May be called while running; the next step uses the new value.
    void setSpeed(float speed) { m_speed = speed; }

private:
    Speed(Action* action, float speed) : m_inner(action), m_speed(speed) {}
    RefPtr<Action> m_inner;
    float m_speed;
};

} // namespace engine
