// A clipping view over a larger container that the finger drags or the mouse wheel turns, with
// inertia after release and an optional bounce at the ends. The content offset is the container's position: for a
// vertical list it runs from view height - container height (the top shown) to 0 (the bottom).
// A touch that starts on a widget inside stays the widget's until it moves more than a few
// points; then the view takes it over and the widget gets Cancelled.
#pragma once

#include "engine/ui/Panel.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Panel {
public:
    enum class Direction { Horizontal, Vertical, Both };
    // Movement past which a press becomes a drag, in points.
    static constexpr float DragThreshold = 10.f;
    // How far one notch of the mouse wheel moves the content, in points.
    static constexpr float WheelStep = 120.f;

    static ScrollView* create(const Size& viewSize);

    void setViewSize(const Size& size);
    Size getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return m_container; }
    void setContainerSize(const Size& size);
    Size getContainerSize() const;
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounce) { m_bounceable = bounce; }
    bool isBounceable() const { return m_bounceable; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // Clamped to the allowed range; animated moves take 0.15 s.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    virtual Vec2 minContainerOffset() const;
    virtual Vec2 maxContainerOffset() const;
    // A finger is dragging the content.
    bool isDragging() const { return m_dragging; }
    // The current or last touch moved the content.
    bool isTouchMoved() const { return m_touchMoved; }
    // Coasting after a release or animating to an offset.
    bool isScrolling() const { return m_coasting || m_animating; }

    // Children go into the container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;

    void onEnter() override;
    void update(float dt) override;

protected:
    ScrollView() = default;
    bool initWithViewSize(const Size& viewSize);
    // The offset changed (before the delegate hears of it).
    virtual void onScrolled() {}
    // A press that never became a drag ended at this world point.
    virtual void onTap(const Vec2& worldPoint) { (void)worldPoint; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    bool interceptTouch(TouchEventType phase, Widget* sender, Touch* touch) override;

private:
    void beginTrack(Touch* touch);
    bool moveTrack(Touch* touch);
    // mayTap: a press that never dragged counts as a tap on the view.
    bool endTrack(Touch* touch, bool mayTap);
    bool onWheel(const ScrollEvent& event);
    Vec2 clamped(const Vec2& offset) const;
    void moveTo(const Vec2& offset);
    bool outOfRange(const Vec2& offset) const;

    Node* m_container = nullptr;
    RefPtr<EventListenerMouse> m_wheel;
    Direction m_direction = Direction::Vertical;
    bool m_bounceable = true;
    ScrollViewDelegate* m_delegate = nullptr;
    int m_trackId = -1;
    Vec2 m_trackStart;
    Vec2 m_trackLast;
    bool m_dragging = false;
    bool m_touchMoved = false;
    Vec2 m_velocity;
    Vec2 m_lastFrameOffset;
    bool m_coasting = false;
    bool m_animating = false;
    Vec2 m_animFrom, m_animTo;
    float m_animTime = 0.f, m_animDuration = 0.f;
};

} // namespace engine
