// The base layer: starts its subclass inside init, and on leaving only lets go of a running
// coin effect.
#include "game/ui/BaseLayer.h"

#include "game/ui/CoinManager.h"

namespace melodrift {

bool BaseLayer::init()
{
    if (!Layer::init()) return false;
    initBaseData();
    initData();
    initRes();
    screenAdaptation();
    return true;
}

void BaseLayer::onExitTransitionDidStart()
{
    Layer::onExitTransitionDidStart();
    CoinManager::getInstance().resetUINodes();
}

} // namespace melodrift
