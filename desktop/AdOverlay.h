// A full-screen ad as the simulated SDK shows it: a dimmed screen with the "ad", a countdown
// bar, and a close button. It takes every touch while it is up.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Text.h"

#include <functional>

namespace desktop {

class AdOverlay : public engine::LayerColor {
public:
    // `closed(watched)`: watched when the countdown had run out. With `closesItself` the
    // overlay closes as watched when its time is up, as headless runs need.
    static AdOverlay* create(float length, bool closesItself, engine::Color3B adColor, const std::string& title,
                             std::function<void(bool watched)> closed);

    // What the close button does.
    void close();
    float getRemaining() const;

    void onEnter() override;
    void update(float dt) override;

private:
    AdOverlay() = default;
    bool initOverlay(float length, bool closesItself, engine::Color3B adColor, const std::string& title,
                     std::function<void(bool)> closed);

    float m_length = 0.f;
    float m_elapsed = 0.f;
    bool m_closesItself = false;
    bool m_closed = false;
    std::function<void(bool)> m_onClosed;
    engine::LayerColor* m_countdown = nullptr;
    // The seconds left, rounded up.
    engine::Text* m_secondsLeft = nullptr;
    engine::Node* m_closeButton = nullptr;
};

} // namespace desktop
