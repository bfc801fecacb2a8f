// Reads our JSON layout files (docs/layout-format.md): the node tree with its widgets, the
// atlases it uses (added to the frame cache on load), and its timeline. Files are parsed once
// and kept, as lists load the same row layout again and again.
#pragma once

#include <string>

namespace engine {

class ActionTimeline;
class Node;

class LayoutReader {
public:
    // A new tree, autoreleased; null (logged) when the file is missing or malformed.
    static Node* createNode(const std::string& file);
    // A new timeline for the file's tracks and clips; null when the file cannot be read. A file
    // without a timeline gives an empty one.
    static ActionTimeline* createTimeline(const std::string& file);
    // Forgets parsed files (after content changed on disk).
    static void clearCache();
};

} // namespace engine
