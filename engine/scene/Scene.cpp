// Scenes start at the window size.
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() { return createAndInit(new Scene()); }

bool Scene::init()
{
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace engine
