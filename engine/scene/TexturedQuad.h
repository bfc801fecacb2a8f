// Drawing a rectangle of a texture as one quad, shared by sprites and image widgets.
#pragma once

#include "engine/render/NineSlice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/AffineTransform.h"

#include <vector>

namespace engine {

// rect is pixels in the texture (origin top-left); the quad covers (0, 0)-size in node space.
void drawTexturedQuad(Texture2D* texture, const Rect& rect, Size size, const AffineTransform& nodeToWorld, Color4B color,
                      bool flipX = false, bool flipY = false, BlendMode blend = BlendMode::Normal);

// An untextured quad covering (0, 0)-size.
void drawColoredQuad(Size size, const AffineTransform& nodeToWorld, Color4B color);

// A nine-slice grid of rect covering (0, 0)-size. insets is the stretching middle as a rectangle
// in picture pixels (origin top-left); an empty one means a third of the picture on each side.
// The buffers are the caller's, kept so that drawing does not allocate.
void drawNineSliceQuad(Texture2D* texture, const Rect& rect, const Rect& insets, Size size, const AffineTransform& nodeToWorld,
                       Color4B color, std::vector<Vertex>& vertices, std::vector<uint16_t>& indices);

// Maps vertices given in node space to the world, in place.
void transformVertices(const AffineTransform& nodeToWorld, Vertex* vertices, size_t count);

} // namespace engine
