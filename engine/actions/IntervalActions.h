// Actions that change one property of their target over a duration: move, scale, rotate, fade,
// blink, and the plain delay.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {

// Moves by the change since the last update, so it adds up with other movements.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(m_duration, m_delta); }

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}
    Vec2 m_delta;
    Vec2 m_applied;
};

// Absolute: lands exactly on the position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override { return create(m_duration, m_end); }

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, {}), m_end(position) {}
    Vec2 m_start;
    Vec2 m_end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override { return create(m_duration, m_endX, m_endY); }

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), m_endX(sx), m_endY(sy) {}
    float m_startX = 1.f, m_startY = 1.f;
    float m_endX, m_endY;
};

// Multiplies the scale the target has when it starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float by) { return create(duration, by, by); }
    static ScaleBy* create(float duration, float byX, float byY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override { return create(m_duration, m_byX, m_byY); }

private:
    ScaleBy(float duration, float bx, float by) : ScaleTo(duration, 1.f, 1.f), m_byX(bx), m_byY(by) {}
    float m_byX, m_byY;
};

// Degrees, clockwise, adding up with other rotations.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(m_duration, m_degrees); }

protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), m_degrees(degrees) {}
    float m_degrees;
    float m_applied = 0.f;
};

// Turns the short way round to the angle.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    RotateTo* clone() const override { return create(m_duration, m_end); }

private:
    RotateTo(float duration, float degrees) : RotateBy(duration, 0.f), m_end(degrees) {}
    float m_end;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override { return create(m_duration, m_end); }

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_end(opacity) {}
    uint8_t m_start = 255;
    uint8_t m_end;
};

struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};

struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

// Toggles visibility `times` times over the duration; the target's own visibility comes back
// at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override { return create(m_duration, m_times); }

private:
    Blink(float duration, int times) : ActionInterval(duration), m_times(times) {}
    int m_times;
    bool m_originalVisible = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(m_duration); }

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

} // namespace engine
