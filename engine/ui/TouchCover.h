// What a finger at a point would reach: a pop-up's mask, or a layer that takes every touch,
// hides what lies under it from a tap, the gamepad's frame and the mouse wheel alike.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Node;

// The node's content rectangle in world coordinates, as an upright box round all its corners.
Rect worldBox(const Node* node);

// True when a swallowing widget or touch listener in front of target covers the point. What
// lies inside target (a list's own rows and buttons) does not count; neither does anything when
// target takes no touches itself (its place in the order is unknown).
bool isTouchCoveredAt(const Node* target, const Vec2& point);

} // namespace engine
