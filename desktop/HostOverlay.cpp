// The overlay root and button helpers shared by the ad overlay and the consent dialog.
#include "desktop/HostOverlay.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace desktop {

// Makes the pieces the host draws above the game and tests touches against them. The root node is
// held by the Director rather than here, so callers share whichever one is set and a new one is
// made only when none is. The makers return nodes without a parent, and the caller has to add them
// to the tree.
engine::Node* hostOverlayRoot()
{
    auto& director = engine::Director::getInstance();
    if (!director.getOverlayNode()) {
        engine::Node* root = engine::Node::create();
        root->setName("Node_Overlay");
        director.setOverlayNode(root);
    }
    return director.getOverlayNode();
}

engine::SpriteFrame* hostFrame(const std::string& name)
{
    static const char* const kAtlas = "atlas/ad.plist";
    // Pictures only with content that has them, whatever was loaded before.
    if (!engine::FileUtils::getInstance().isFileExist(kAtlas)) return nullptr;
    auto& frames = engine::SpriteFrameCache::getInstance();
    // Asked for on every call; a failed load gives null, like a missing atlas, so callers handle
    // both with one check.
    if (!frames.addSpriteFramesWithFile(kAtlas)) return nullptr;
    return frames.getSpriteFrameByName(name);
}

engine::LayerColor* makeHostButton(const std::string& name, const engine::Color4B& color, const engine::Size& size,
                                   const engine::Vec2& centre)
{
    engine::LayerColor* button = engine::LayerColor::create(color, size.width, size.height);
    button->setName(name);
    // The position is the lower left corner, so half the size comes off: 200 by 60 centred on
    // (480, 320) lands at (380, 290).
    button->setPosition(centre.x - size.width * 0.5f, centre.y - size.height * 0.5f);
    return button;
}

engine::Text* makeHostLabel(const std::string& name, const std::string& text, float fontSize, const engine::Vec2& centre,
                            const engine::Color4B& color)
{
    engine::Text* label = engine::Text::create(text, "DejaVu Sans", fontSize);
    label->setName(name);
    label->setTextColor(color);
    label->setPosition(centre);
    return label;
}

bool hitsNode(const engine::Node* node, const engine::Vec2& location)
{
    if (!node || !node->isShown()) return false;
    const engine::Vec2 local = node->convertToNodeSpace(location);
    const engine::Size& size = node->getContentSize();
    // Tested in the node's own space, with the edges inside: on a 200 wide node both 0 and 200
    // hit.
    return local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
}

} // namespace desktop
