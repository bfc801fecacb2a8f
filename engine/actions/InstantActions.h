// Actions that act once: call back, show, hide, remove the target.
#pragma once

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

// Declares actions of zero length that do their work in execute(). The base class calls it on the
// first update after a start, so starting the action again, as a repeat does, lets it fire again.
// Each clone is built through create from the stored arguments and carries no progress over.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    // The callback is copied with its captures; objects captured by pointer or reference are
    // shared with the copy.
    CallFunc* clone() const override { return create(m_callback); }

private:
    explicit CallFunc(std::function<void()> callback) : m_callback(std::move(callback)) {}
    void execute() override;
    std::function<void()> m_callback;
};

// Calls back with the target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    CallFuncN* clone() const override { return create(m_callback); }

private:
    explicit CallFuncN(std::function<void(Node*)> callback) : m_callback(std::move(callback)) {}
    void execute() override;
    std::function<void(Node*)> m_callback;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }

private:
    Show() = default;
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }

private:
    Hide() = default;
    void execute() override;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override { return create(m_cleanup); }

private:
    explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}
    void execute() override;
    // Kept so that clone() can build a copy with the same choice.
    bool m_cleanup;
};

} // namespace engine
