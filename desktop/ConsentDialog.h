// The consent dialog of the desktop host: a dimmed screen with a panel and two buttons,
// "ImgBtn_ConsentAccept" (full consent, level 3) and "ImgBtn_ConsentReject" (level 0).
#pragma once

#include "engine/scene/Layer.h"

#include <functional>

namespace desktop {

class ConsentDialog : public engine::LayerColor {
public:
    static constexpr int kAcceptLevel = 3;
    static constexpr int kRejectLevel = 0;

    // Puts the dialog above the game; `done(level)` runs once, when a button is pressed.
    static void show(std::function<void(int level)> done);
    void onEnter() override;

private:
    ConsentDialog() = default;
    bool initDialog(std::function<void(int)> done);
    void choose(int level);

    std::function<void(int)> m_done;
    engine::Node* m_accept = nullptr;
    engine::Node* m_reject = nullptr;
};

} // namespace desktop
