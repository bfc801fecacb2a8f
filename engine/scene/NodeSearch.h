// Finding nodes by name in a subtree, breadth-first, the root first: of several nodes with one
// name the shallowest wins, and among equally deep ones the first in child order.
#pragma once

#include <string>

namespace engine {

class Node;

Node* seekNodeByName(Node* root, const std::string& name);
// The same, counting only nodes that are shown (they and every ancestor visible).
Node* seekShownNodeByName(Node* root, const std::string& name);

} // namespace engine
