// Scenes start at the window size.
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

// Builds a scene as large as the window, and stops or restarts its whole subtree when it is
// covered or uncovered.
Scene* Scene::create() { return createAndInit(new Scene()); }

namespace {

void forTree(Node* node, void (Node::*step)())
{
    (node->*step)();
    // The step must leave the children list unchanged, since this loop iterates it directly.
    for (Node* child : node->getChildren()) forTree(child, step);
}

} // namespace

void Scene::onCovered()
{
    m_covered = true;
    forTree(this, &Node::pause);
}

void Scene::onUncovered()
{
    m_covered = false;
    forTree(this, &Node::resume);
}

bool Scene::init()
{
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace engine
