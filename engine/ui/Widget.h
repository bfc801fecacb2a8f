// The base of the touchable UI elements: touch enabling and swallowing, the widget touch events
// (began, moved, ended inside, cancelled) and click on release inside. A widget inside a scroll
// view hands its touches on to it, and the scroll view may take a touch over (a drag).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {

enum class TouchEventType { Began, Moved, Ended, Cancelled };
enum class TextureResType { Local, Plist };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    ~Widget() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // On by default: a touch this widget takes does not reach what is behind it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }
    // A button rather than a mask that only stops touches.
    bool hasTouchHandlers() const { return m_touchCallback || m_clickCallback; }
    // Pressed and not yet released or cancelled.
    bool isHighlighted() const { return m_touchId >= 0 && !m_touchTakenOver; }

    // Inside the content rectangle and inside every clipping ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // A panel that clips its children takes part in hit tests below it.
    virtual bool isClippingEnabled() const { return false; }
    // The touch in progress ends with Cancelled, as when a scroll view starts dragging.
    void cancelTouch();

    const Vec2& getTouchBeganPosition() const { return m_touchBegan; }
    const Vec2& getTouchMovePosition() const { return m_touchMoved; }
    const Vec2& getTouchEndPosition() const { return m_touchEnded; }

    void onEnter() override;

protected:
    // Centred on its position, and passing its opacity and colour on to what it holds, as
    // widgets usually are.
    Widget()
    {
        setAnchorPoint({0.5f, 0.5f});
        setCascadeOpacityEnabled(true);
        setCascadeColorEnabled(true);
    }
    // Subclasses react to their own touches (sliders, scroll views); true claims on began.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // A scroll view above sees every phase of its descendants' touches; true means it has taken
    // the touch over and the descendant gets a cancel.
    virtual bool interceptTouch(TouchEventType phase, Widget* sender, Touch* touch);
    void emit(TouchEventType type);

private:
    void ensureListener();
    void forward(TouchEventType phase, Touch* touch);

    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    RefPtr<EventListenerTouchOneByOne> m_listener;
    TouchCallback m_touchCallback;
    ClickCallback m_clickCallback;
    int m_touchId = -1;
    bool m_touchTakenOver = false;
    Vec2 m_touchBegan;
    Vec2 m_touchMoved;
    Vec2 m_touchEnded;
};

} // namespace engine
