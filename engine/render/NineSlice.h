// Cuts a frame into nine parts so a panel can stretch to any size while its corners keep theirs.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

// Widths of the fixed borders, in frame pixels.
struct CapInsets {
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;
};

// Appends 16 vertices and 9 quads (54 indices) covering (0, 0)-(targetSize) in local design
// coordinates (origin bottom-left). frameRect is pixels in a texture of textureSize, origin
// top-left. When the target is smaller than the caps, the caps shrink in proportion.
void appendNineSlice(const Rect& frameRect, Size textureSize, const CapInsets& insets, Size targetSize, Color4B color,
                     std::vector<Vertex>& vertices, std::vector<uint16_t>& indices);

} // namespace engine
