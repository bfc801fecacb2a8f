// Widget touch handling. A widget claims a touch that begins inside it; release inside is
// Ended plus click, anywhere else Cancelled.
#include "engine/ui/Widget.h"

#include "engine/input/EventDispatcher.h"

namespace engine {

namespace {

// Follows one finger from a touch that begins inside the widget to its release or cancellation.
// The dispatcher calls the onTouch methods through a listener made when touch is first enabled;
// each offers its phase to the ancestors through forward() and then, unless one of them took the
// touch over, emits it to the callbacks. m_touchId is the finger being followed, or -1, and
// m_touchTakenOver marks a touch already reported as Cancelled, so that its end is not reported
// twice.
bool contentContains(const Node& node, const Vec2& worldPoint)
{
    const Vec2 local = node.convertToNodeSpace(worldPoint);
    const Size size = node.getContentSize();
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

} // namespace

Widget* Widget::create() { return createAndInit(new Widget()); }

Widget::~Widget() = default;

void Widget::ensureListener()
{
    if (!m_listener) {
        m_listener = EventListenerTouchOneByOne::create();
        m_listener->setSwallowTouches(m_swallowTouches);
        m_listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
        m_listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
        m_listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
        m_listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    }
    // Checked on each call, so a listener kept from earlier is registered again but never added
    // twice.
    if (!m_listener->isRegistered())
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_listener.get(), this);
}

void Widget::setTouchEnabled(bool enabled)
{
    m_touchEnabled = enabled;
    if (enabled) ensureListener();
    if (m_listener) m_listener->setEnabled(enabled);
}

void Widget::setSwallowTouches(bool swallow)
{
    m_swallowTouches = swallow;
    if (m_listener) m_listener->setSwallowTouches(swallow);
}

void Widget::onEnter()
{
    Node::onEnter();
    // Cleaned up earlier (removed with cleanup) and added again: listen again.
    if (m_touchEnabled) ensureListener();
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    if (!contentContains(*this, worldPoint)) return false;
    // Goes all the way up, because a clipping panel several levels above can hide the point too.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        const auto* clipper = dynamic_cast<const Widget*>(p);
        if (clipper && clipper->isClippingEnabled() && !contentContains(*clipper, worldPoint)) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch)
{
    // While one finger is held, m_touchId is 0 or more and a second finger is refused.
    if (!m_touchEnabled || m_touchId >= 0 || !isShown() || !hitTest(touch->getLocation())) return false;
    // A callback may drop the last other reference to the widget, and members are still read after
    // it returns.
    RefPtr<Widget> keep(this);
    m_touchId = touch->getId();
    // Must be cleared before forward(), which may set it again through cancelTouch().
    m_touchTakenOver = false;
    m_touchBegan = m_touchMoved = touch->getLocation();
    forward(TouchEventType::Began, touch);
    if (!m_touchTakenOver) emit(TouchEventType::Began);
    // Claimed even if an ancestor has taken over, so that later phases still arrive here and are
    // forwarded to it.
    return true;
}

void Widget::onTouchMoved(Touch* touch)
{
    if (touch->getId() != m_touchId) return;
    RefPtr<Widget> keep(this);
    m_touchMoved = touch->getLocation();
    forward(TouchEventType::Moved, touch);
    if (!m_touchTakenOver) emit(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch)
{
    if (touch->getId() != m_touchId) return;
    RefPtr<Widget> keep(this);
    m_touchEnded = touch->getLocation();
    forward(TouchEventType::Ended, touch);
    // Copied because the state is cleared before the callback runs: the callback then sees the
    // widget as released, and a cancelTouch() from it does nothing.
    const bool takenOver = m_touchTakenOver;
    m_touchId = -1;
    m_touchTakenOver = false;
    if (takenOver) return;
    emit(hitTest(touch->getLocation()) ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch* touch)
{
    if (touch->getId() != m_touchId) return;
    RefPtr<Widget> keep(this);
    forward(TouchEventType::Cancelled, touch);
    const bool takenOver = m_touchTakenOver;
    m_touchId = -1;
    m_touchTakenOver = false;
    if (!takenOver) emit(TouchEventType::Cancelled);
}

bool Widget::interceptTouch(TouchEventType, Widget*, Touch*) { return false; }

void Widget::forward(TouchEventType phase, Touch* touch)
{
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* ancestor = dynamic_cast<Widget*>(p);
        if (ancestor && ancestor->interceptTouch(phase, this, touch)) {
            // Emits Cancelled the first time only; for later phases the flag is already set.
            // Ancestors further up do not see a phase that was intercepted.
            cancelTouch();
            return;
        }
    }
}

void Widget::cancelTouch()
{
    if (m_touchId < 0 || m_touchTakenOver) return;
    m_touchTakenOver = true;
    emit(TouchEventType::Cancelled);
}

void Widget::emit(TouchEventType type)
{
    RefPtr<Widget> keep(this);
    if (m_touchCallback) m_touchCallback(this, type);
    if (type == TouchEventType::Ended && m_clickCallback) m_clickCallback(this);
}

} // namespace engine
