// The setting is read every frame, so a switch in the settings reaches a running loop at once.
#include "game/ui/Decoration.h"

#include "engine/scene/Node.h"
#include "game/core/AccessibilitySettings.h"

namespace melodrift {

Decoration* Decoration::create(engine::Action* loop) { return loop ? make(new Decoration(loop)) : nullptr; }

void Decoration::startWithTarget(engine::Node* target)
{
    Action::startWithTarget(target);
    m_position = target->getPosition();
    m_scaleX = target->getScaleX();
    m_scaleY = target->getScaleY();
    m_rotation = target->getRotation();
    m_opacity = target->getOpacity();
    m_running = false;
    step(0.f);
}

void Decoration::step(float dt)
{
    if (!m_target) return;
    if (AccessibilitySettings::getReducedMotion()) {
        if (!m_running) return;
        m_loop->stop();
        m_running = false;
        restorePose();
        return;
    }
    if (!m_running) {
        // From the resting pose, so a loop broken off half way does not drift.
        restorePose();
        m_loop->startWithTarget(m_target);
        m_running = true;
    }
    m_loop->step(dt);
}

void Decoration::stop()
{
    if (m_running) m_loop->stop();
    m_running = false;
    Action::stop();
}

void Decoration::restorePose()
{
    m_target->setPosition(m_position);
    m_target->setScale(m_scaleX, m_scaleY);
    m_target->setRotation(m_rotation);
    m_target->setOpacity(m_opacity);
}

} // namespace melodrift
