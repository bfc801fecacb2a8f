// Breadth-first search over the children lists, level by level.
#include "engine/scene/NodeSearch.h"

#include "engine/scene/Node.h"

#include <deque>

namespace engine {

namespace {

// Walks a subtree with a first-in, first-out queue, so each level is tested in child order before
// the next one begins. Both public searches share this walk; with shownOnly a hidden match is
// passed over and the search goes on.
Node* breadthFirst(Node* root, const std::string& name, bool shownOnly)
{
    if (!root) return nullptr;
    std::deque<Node*> queue{root};
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        if (node->getName() == name && (!shownOnly || node->isShown())) return node;
        for (Node* child : node->getChildren()) queue.push_back(child);
    }
    return nullptr;
}

} // namespace

Node* seekNodeByName(Node* root, const std::string& name) { return breadthFirst(root, name, false); }
Node* seekShownNodeByName(Node* root, const std::string& name) { return breadthFirst(root, name, true); }

} // namespace engine
