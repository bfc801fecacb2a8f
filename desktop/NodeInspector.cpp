// Breadth-first over the overlay and the running scene; JSON through RapidJSON.
#include "desktop/NodeInspector.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchCover.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <deque>

namespace desktop {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Lets automation look at the stage, either by searching for a node by name or by writing the tree
// out as JSON. Both start from the overlay and running scene the Director holds at the time of the
// call, and neither changes a node. The dump recurses through the children, so its nesting mirrors
// the tree, while the search uses a queue and goes level by level.
void writeNode(Writer& w, const engine::Node& node)
{
    const engine::Rect box = engine::worldBox(&node);
    w.StartObject();
    w.Key("name");
    w.String(node.getName().c_str());
    w.Key("class");
    w.String(node.getClassName().c_str());
    w.Key("visible");
    w.Bool(node.isVisible());
    w.Key("position");
    w.StartArray();
    // Taken from the world box, not from the node's position within its parent, so boxes at
    // different depths can be compared.
    w.Double(box.origin.x);
    w.Double(box.origin.y);
    w.EndArray();
    w.Key("size");
    w.StartArray();
    w.Double(box.size.width);
    w.Double(box.size.height);
    w.EndArray();
    w.Key("opacity");
    w.Int(node.getDisplayedOpacity());
    w.Key("text");
    w.String(node.getAutomationText().c_str());
    if (const auto* label = dynamic_cast<const engine::Text*>(&node)) {
        // Characters drawn as boxes: the font the label is drawn with has no glyph for them.
        w.Key("missing_glyphs");
        w.Int(label->countMissingGlyphs());
    }
    w.Key("children");
    w.StartArray();
    for (const engine::Node* child : node.getChildren()) writeNode(w, *child);
    w.EndArray();
    w.EndObject();
}

} // namespace

engine::Node* findNode(const std::string& name, bool shownOnly)
{
    engine::Director& director = engine::Director::getInstance();
    std::deque<engine::Node*> queue;
    // The overlay is on top and takes touches first, so it is searched first too.
    if (engine::Node* overlay = director.getOverlayNode()) queue.push_back(overlay);
    // Both roots are queued before the search begins, so levels alternate: overlay, scene, the
    // overlay's children, the scene's children. A match high in the scene therefore comes before
    // one deeper in the overlay.
    if (engine::Node* scene = director.getRunningScene()) queue.push_back(scene);
    while (!queue.empty()) {
        engine::Node* node = queue.front();
        queue.pop_front();
        // A hidden match does not end a shownOnly search; a later node of the same name can still
        // be returned.
        if (node->getName() == name && (!shownOnly || node->isShown())) return node;
        for (engine::Node* child : node->getChildren()) queue.push_back(child);
    }
    return nullptr;
}

std::string dumpTreeJson()
{
    engine::Director& director = engine::Director::getInstance();
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("scene");
    // The scene key is written even when nothing runs, as null, while the overlay key is left out
    // when there is no overlay.
    if (const engine::Node* scene = director.getRunningScene()) writeNode(w, *scene);
    else w.Null();
    if (const engine::Node* overlay = director.getOverlayNode()) {
        w.Key("overlay");
        writeNode(w, *overlay);
    }
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

} // namespace desktop
