// Pieces the desktop host draws above the game: the Director's overlay node (made when nobody
// has set one), its pictures, plain buttons, labels, and whether a touch hits a node.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Text.h"

#include <string>

namespace desktop {

// The node everything of the host goes under; it stays across scene changes.
engine::Node* hostOverlayRoot();

// A picture of the host's atlas ("atlas/ad.plist"), loaded on first use; null when the content
// has none, and the caller draws plain shapes instead.
engine::SpriteFrame* hostFrame(const std::string& name);

// A filled rectangle named for automation (tap-node NAME), centred on `centre`.
engine::LayerColor* makeHostButton(const std::string& name, const engine::Color4B& color, const engine::Size& size,
                                   const engine::Vec2& centre);

// A centred label in the host's own font; the host's texts are English, as an SDK's own
// screens often are.
engine::Text* makeHostLabel(const std::string& name, const std::string& text, float fontSize, const engine::Vec2& centre,
                            const engine::Color4B& color);

// True when the touch location (design coordinates) falls inside the node's box.
bool hitsNode(const engine::Node* node, const engine::Vec2& location);

} // namespace desktop
