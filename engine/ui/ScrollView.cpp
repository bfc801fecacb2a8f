// Dragging, coasting and bouncing. Velocity is measured per frame from the offset while the
// finger drags, so it does not depend on how the platform stamps touch events.
#include "engine/ui/ScrollView.h"

#include "engine/actions/Easing.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/TouchCover.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float Deceleration = 0.95f; // per 60th of a second
constexpr float StopSpeed = 5.f;      // points per second
constexpr float BounceDuration = 0.15f;

} // namespace

ScrollView* ScrollView::create(const Size& viewSize)
{
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize)
{
    if (!init()) return false;
    m_container = Node::create();
    Node::addChild(m_container, 0, InvalidTag);
    setViewSize(viewSize);
    setContainerSize(viewSize);
    setClippingEnabled(true);
    setTouchEnabled(true);
    m_wheel = EventListenerMouse::create();
    m_wheel->onScroll = [this](const ScrollEvent& event) { return onWheel(event); };
    return true;
}

void ScrollView::onEnter()
{
    Panel::onEnter();
    // Here rather than at creation: a view cleaned up and added again still coasts and still
    // hears the wheel.
    scheduleUpdate();
    if (!m_wheel->isRegistered()) EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_wheel.get(), this);
}

void ScrollView::setViewSize(const Size& size) { Panel::setContentSize(size); }

void ScrollView::setContainerSize(const Size& size) { m_container->setContentSize(size); }

Size ScrollView::getContainerSize() const { return m_container->getContentSize(); }

void ScrollView::addChild(Node* child) { m_container->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { m_container->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { m_container->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    m_container->addChild(child, localZOrder, name);
}
void ScrollView::removeAllChildren() { m_container->removeAllChildren(); }

Vec2 ScrollView::minContainerOffset() const
{
    const Size view = getViewSize(), content = getContainerSize();
    return {std::min(0.f, view.width - content.width), view.height - content.height};
}

Vec2 ScrollView::maxContainerOffset() const
{
    const Size view = getViewSize(), content = getContainerSize();
    // A short list stays at the top.
    return {0.f, std::max(0.f, view.height - content.height)};
}

Vec2 ScrollView::clamped(const Vec2& offset) const
{
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    return {std::clamp(offset.x, low.x, std::max(low.x, high.x)), std::clamp(offset.y, low.y, std::max(low.y, high.y))};
}

bool ScrollView::outOfRange(const Vec2& offset) const { return !(clamped(offset) == offset); }

Vec2 ScrollView::getContentOffset() const { return m_container->getPosition(); }

void ScrollView::moveTo(const Vec2& offset)
{
    if (offset == m_container->getPosition()) return;
    m_container->setPosition(offset);
    RefPtr<ScrollView> keep(this);
    onScrolled();
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, BounceDuration);
        return;
    }
    m_animating = false;
    m_coasting = false;
    moveTo(clamped(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration)
{
    m_coasting = false;
    if (duration <= 0.f) {
        setContentOffset(offset, false);
        return;
    }
    m_animating = true;
    m_animFrom = getContentOffset();
    m_animTo = clamped(offset);
    m_animTime = 0.f;
    m_animDuration = duration;
}

// --- touches

void ScrollView::beginTrack(Touch* touch)
{
    m_trackId = touch->getId();
    m_trackStart = m_trackLast = touch->getLocation();
    m_dragging = false;
    m_touchMoved = false;
    m_coasting = false;
    m_animating = false;
    m_velocity = {};
    m_lastFrameOffset = getContentOffset();
}

bool ScrollView::moveTrack(Touch* touch)
{
    if (touch->getId() != m_trackId) return false;
    const Vec2 at = touch->getLocation();
    if (!m_dragging && at.distance(m_trackStart) > DragThreshold) {
        m_dragging = true;
        m_touchMoved = true;
    }
    if (m_dragging) {
        Vec2 delta = at - m_trackLast;
        if (m_direction == Direction::Vertical) delta.x = 0.f;
        if (m_direction == Direction::Horizontal) delta.y = 0.f;
        Vec2 next = getContentOffset() + delta;
        if (!m_bounceable) {
            next = clamped(next);
        } else if (outOfRange(next)) {
            // Past the ends the content follows at half the finger's pace.
            next = getContentOffset() + delta * 0.5f;
        }
        moveTo(next);
    }
    m_trackLast = at;
    return m_dragging;
}

bool ScrollView::endTrack(Touch* touch, bool mayTap)
{
    if (touch->getId() != m_trackId) return false;
    const bool dragged = m_dragging;
    m_trackId = -1;
    m_dragging = false;
    if (dragged) {
        m_coasting = true;
        // A drag that stopped before the release coasts nowhere, so no move would tell the
        // delegate that dragging is over.
        RefPtr<ScrollView> keep(this);
        if (m_delegate) m_delegate->scrollViewDidScroll(this);
    } else if (outOfRange(getContentOffset())) {
        setContentOffsetInDuration(getContentOffset(), BounceDuration);
    }
    if (!dragged && mayTap) onTap(touch->getLocation());
    return dragged;
}

bool ScrollView::onTouchBegan(Touch* touch)
{
    if (!isTouchEnabled() || m_trackId >= 0 || !isShown() || !hitTest(touch->getLocation())) return false;
    beginTrack(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) { moveTrack(touch); }
void ScrollView::onTouchEnded(Touch* touch) { endTrack(touch, true); }
void ScrollView::onTouchCancelled(Touch* touch) { endTrack(touch, false); }

bool ScrollView::interceptTouch(TouchEventType phase, Widget*, Touch* touch)
{
    if (!isTouchEnabled()) return false;
    switch (phase) {
    case TouchEventType::Began:
        if (m_trackId < 0) beginTrack(touch);
        return false;
    case TouchEventType::Moved: return moveTrack(touch);
    // A tap on a widget inside is the widget's, not the view's.
    case TouchEventType::Ended:
    case TouchEventType::Cancelled: return endTrack(touch, false);
    }
    return false;
}

// A turn over the view moves it at once, as far as the ends allow; a view that takes no
// touches now (a list still flying in) lets it pass, and so does one under a pop-up's mask.
bool ScrollView::onWheel(const ScrollEvent& event)
{
    if (!isTouchEnabled() || m_trackId >= 0 || !isShown() || !hitTest(event.designLocation)) return false;
    if (isTouchCoveredAt(this, event.designLocation)) return false;
    const float distance = event.notches * WheelStep;
    Vec2 offset = getContentOffset();
    // Up shows what lies above: the top of a vertical list, the start of a horizontal one.
    if (m_direction == Direction::Horizontal) offset.x += distance;
    else offset.y -= distance;
    setContentOffset(offset, false);
    return true;
}

// --- per frame

void ScrollView::update(float dt)
{
    if (dt <= 0.f) return;
    const Vec2 offset = getContentOffset();
    if (m_dragging) {
        const Vec2 now = (offset - m_lastFrameOffset) / dt;
        m_velocity = (m_velocity + now) * 0.5f;
        m_lastFrameOffset = offset;
        return;
    }
    if (m_animating) {
        m_animTime += dt;
        const float t = std::min(1.f, m_animTime / m_animDuration);
        if (t >= 1.f) m_animating = false;
        moveTo(m_animFrom + (m_animTo - m_animFrom) * easing::quadOut(t));
        return;
    }
    if (!m_coasting) return;
    m_velocity = m_velocity * std::pow(Deceleration, dt * 60.f);
    Vec2 next = offset + m_velocity * dt;
    if (outOfRange(next)) {
        if (!m_bounceable) {
            next = clamped(next);
            m_velocity = {};
        } else {
            m_velocity = m_velocity * 0.5f;
        }
    }
    moveTo(next);
    if (m_velocity.length() < StopSpeed) {
        m_coasting = false;
        if (outOfRange(getContentOffset())) setContentOffsetInDuration(getContentOffset(), BounceDuration);
    }
}

} // namespace engine
