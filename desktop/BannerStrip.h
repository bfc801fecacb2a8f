// The simulated banner ad: a strip across the bottom of the screen; a tap on it counts as a
// click on the ad and takes the touch, the rest of the screen plays on.
#pragma once

#include "engine/scene/Layer.h"

#include <functional>

namespace desktop {

class BannerStrip : public engine::LayerColor {
public:
    static BannerStrip* create(float height, std::function<void()> clicked);
    void onEnter() override;

private:
    BannerStrip() = default;
    std::function<void()> m_clicked;
};

} // namespace desktop
