// The root of what the Director shows: a node the size of the window. A scene that another is
// pushed over stays on stage, covered: paused, not left and entered again.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();

    // Another scene was pushed over this one: everything under it stops where it is.
    virtual void onCovered();
    // The scene over it was popped: everything goes on from where it stopped.
    virtual void onUncovered();
    bool isCovered() const { return m_covered; }

protected:
    Scene() = default;
    bool init() override;

private:
    bool m_covered = false;
};

} // namespace engine
