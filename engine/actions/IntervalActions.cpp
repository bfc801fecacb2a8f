// Property tweens; each captures its starting value when it starts on a target.
#include "engine/actions/IntervalActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

// Changes position, scale, rotation, opacity or visibility of a node as progress t advances.
// Starting records the node's present state, and update then computes from that record, so
// startWithTarget must come first and a restart begins from wherever the node is then. Relative
// moves and turns add just the change since the last update, while the others write absolute
// values.
MoveBy* MoveBy::create(float duration, const Vec2& delta) { return make(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_applied = {};
}

void MoveBy::update(float t)
{
    if (!m_target) return;
    // With a delta of 100, t = 0.25 and then t = 0.5 move the node by 25 each time. Other code may
    // move the node in between without its change being overwritten.
    const Vec2 wanted = m_delta * t;
    m_target->setPosition(m_target->getPosition() + (wanted - m_applied));
    m_applied = wanted;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return make(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    m_start = target->getPosition();
    m_delta = m_end - m_start;
}

void MoveTo::update(float t)
{
    // The end is written directly, so rounding in start plus delta cannot leave the node slightly
    // off.
    if (m_target) m_target->setPosition(t >= 1.f ? m_end : m_start + m_delta * t);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return make(new ScaleTo(duration, sx, sy)); }

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!m_target) return;
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float bx, float by) { return make(new ScaleBy(duration, bx, by)); }

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Worked out on each start, so repeats compound: a factor of 1.5 takes a scale of 2 to 3, then
    // to 4.5.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

RotateBy* RotateBy::create(float duration, float degrees) { return make(new RotateBy(duration, degrees)); }

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_applied = 0.f;
}

void RotateBy::update(float t)
{
    if (!m_target) return;
    const float wanted = m_degrees * t;
    m_target->setRotation(m_target->getRotation() + (wanted - m_applied));
    m_applied = wanted;
}

RotateTo* RotateTo::create(float duration, float degrees) { return make(new RotateTo(duration, degrees)); }

void RotateTo::startWithTarget(Node* target)
{
    RotateBy::startWithTarget(target);
    // Picks the shorter way round. fmod leaves a value between -360 and 360, so one correction is
    // enough: from 350 to 10 the difference is -340, which becomes a turn of 20.
    float diff = std::fmod(m_end - target->getRotation(), 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    m_degrees = diff;
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!m_target) return;
    const float value = m_start + (static_cast<float>(m_end) - m_start) * t;
    // Rounds to the nearest step, as a plain cast would cut the fraction off.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

Blink* Blink::create(float duration, int times) { return make(new Blink(duration, times)); }

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t)
{
    // Also keeps the division below from seeing a count of 0.
    if (!m_target || m_times <= 0) return;
    if (t >= 1.f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    const float slice = 1.f / static_cast<float>(m_times);
    // Each slice is hidden in its first half and visible in its second: with 2 blinks a slice is
    // 0.5, so t = 0.1 hides and t = 0.3 shows.
    m_target->setVisible(std::fmod(t, slice) > slice / 2.f);
}

void Blink::stop()
{
    // Restores visibility when removed in mid-blink; this must come before the base stop(), which
    // clears m_target.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) { return make(new DelayTime(duration)); }

} // namespace engine
