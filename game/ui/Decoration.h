// A looping decoration (a pulsing button, a hopping marker, a wobbling box) that holds still while
// the player has asked for reduced motion, and starts afresh when motion is allowed again.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <cstdint>

namespace melodrift {

class Decoration : public engine::Action {
public:
    // Null for a null loop.
    static Decoration* create(engine::Action* loop);

    void startWithTarget(engine::Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return m_running && m_loop->isDone(); }
    Decoration* clone() const override { return create(m_loop->clone()); }

private:
    explicit Decoration(engine::Action* loop) : m_loop(loop) {}
    // Back to how the node stood when the decoration began.
    void restorePose();

    engine::RefPtr<engine::Action> m_loop;
    bool m_running = false;
    engine::Vec2 m_position;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    uint8_t m_opacity = 255;
};

} // namespace melodrift
