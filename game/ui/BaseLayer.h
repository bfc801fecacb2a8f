// Every pop-up layer of the game: the three-step start as soon as the layer is made, and the
// shared tip frame for its messages.
#pragma once

#include "engine/scene/Layer.h"
#include "game/ui/BaseFrameHost.h"

namespace melodrift {

class BaseLayer : public BaseFrameHost<engine::Layer> {
public:
    void onExitTransitionDidStart() override;

protected:
    BaseLayer() : BaseFrameHost("BaseLayer") {}
    bool init() override;
};

} // namespace melodrift
