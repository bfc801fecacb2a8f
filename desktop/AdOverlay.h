// A full-screen ad as the simulated SDK shows it: a dimmed screen with the "ad", a countdown
// bar, and a close button. It takes every touch while it is up.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Text.h"

#include <functional>

namespace desktop {

// What a simulated ad shows: its picture from the host's atlas, or a plain panel in a colour
// with a caption when the content has no pictures.
struct AdLook {
    std::string creative;
    engine::Color3B color;
    std::string title;
    // A rewarded video tells the player the reward comes after it.
    bool rewarded = false;
};

class AdOverlay : public engine::LayerColor {
public:
    // `closed(watched)`: watched when the countdown had run out. With `closesItself` the
    // overlay closes as watched when its time is up, as headless runs need.
    static AdOverlay* create(float length, bool closesItself, const AdLook& look, std::function<void(bool watched)> closed);

    // What the close button does.
    void close();
    float getRemaining() const;

    void onEnter() override;
    void update(float dt) override;

private:
    AdOverlay() = default;
    bool initOverlay(float length, bool closesItself, const AdLook& look, std::function<void(bool)> closed);
    void addPicture(const AdLook& look);
    void addCountdown();
    void addCloseButton();

    float m_length = 0.f;
    float m_elapsed = 0.f;
    bool m_closesItself = false;
    bool m_closed = false;
    std::function<void(bool)> m_onClosed;
    // Shrinks from full width to nothing as the time runs out.
    engine::Node* m_countdown = nullptr;
    // The seconds left, rounded up.
    engine::Text* m_secondsLeft = nullptr;
    engine::Node* m_closeButton = nullptr;
};

} // namespace desktop
