// What automation sees of the stage: nodes found by name, breadth-first over the overlay and then
// the running scene, their world boxes, and the whole tree as JSON.
#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class Node;
}

namespace desktop {

// The first node of that name; with shownOnly, the first that is shown (it and its ancestors
// visible). Null when there is none or nothing runs.
engine::Node* findNode(const std::string& name, bool shownOnly);

// {"scene": tree, "overlay": tree (when set)}; each tree has name, class, visible, position,
// size, opacity, text and children.
std::string dumpTreeJson();

} // namespace desktop
