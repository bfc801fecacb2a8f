// Walks the touch listeners front to back, as a touch would, up to the target's own.
#include "engine/ui/TouchCover.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace engine {

namespace {

bool isInside(const Node* node, const Node* ancestor)
{
    for (const Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
        if (p == ancestor) return true;
    return false;
}

} // namespace

Rect worldBox(const Node* node)
{
    return node->getNodeToWorldTransform().applyToRect(Rect(Vec2::zero(), node->getContentSize()));
}

bool isTouchCoveredAt(const Node* target, const Vec2& point)
{
    const auto listeners = EventDispatcher::getInstance().nodeTouchListenersFrontToBack();
    const auto own = std::find_if(listeners.begin(), listeners.end(),
                                  [&](const auto& listener) { return listener->getSceneGraphNode() == target; });
    if (own == listeners.end()) return false;
    for (auto it = listeners.begin(); it != own; ++it) {
        const Node* node = (*it)->getSceneGraphNode();
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (!(*it)->isSwallowTouches() || (widget && !widget->isTouchEnabled()) || !node->isShown() || isInside(node, target))
            continue;
        // A listener of a pop-up's own stops touches over its whole box.
        if (widget ? widget->hitTest(point) : worldBox(node).containsPoint(point)) return true;
    }
    return false;
}

} // namespace engine
