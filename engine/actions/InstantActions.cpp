// One-shot actions.
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

// Creates the one-shot actions and defines their execute(), which the base class calls once per
// start, after setting its done flag.
CallFunc* CallFunc::create(std::function<void()> callback) { return make(new CallFunc(std::move(callback))); }

void CallFunc::execute()
{
    // Calling an empty std::function would throw, so an action without a callback does nothing.
    if (m_callback) m_callback();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) { return make(new CallFuncN(std::move(callback))); }

void CallFuncN::execute()
{
    if (m_callback) m_callback(m_target);
}

Show* Show::create() { return make(new Show()); }
void Show::execute()
{
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return make(new Hide()); }
void Hide::execute()
{
    if (m_target) m_target->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return make(new RemoveSelf(cleanup)); }
void RemoveSelf::execute()
{
    // The flag is handed straight to the node.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

} // namespace engine
