// One quad, two triangles, through the batching Renderer.
#include "engine/scene/TexturedQuad.h"

#include <algorithm>
#include <utility>

namespace engine {

// Turns rectangles in node space into world-space vertices and indices and hands them to the
// Renderer. The plain and coloured quads build four corners on the stack, while the nine-slice
// fills the caller's buffers in node space and then maps them through transformVertices(). Fully
// transparent colours are dropped before any work is done, and so are missing textures where one
// is needed.
void drawTexturedQuad(Texture2D* texture, const Rect& rect, Size size, const AffineTransform& nodeToWorld, Color4B color,
                      bool flipX, bool flipY, BlendMode blend)
{
    if (!texture || color.a == 0) return;
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    // Guards the divisions below.
    if (texW <= 0.f || texH <= 0.f) return;
    // Pixels become fractions of the texture: x 64 and width 32 in a texture 256 wide give 0.25 to
    // 0.375.
    float u0 = rect.getMinX() / texW, u1 = rect.getMaxX() / texW;
    float v0 = rect.getMinY() / texH, v1 = rect.getMaxY() / texH;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Node space has y going up and the texture has it going down, so the top corners, at
    // size.height, take v0, the rectangle's upper edge.
    const Vertex v[4] = {{nodeToWorld.apply({0.f, size.height}), color, {u0, v0}},
                         {nodeToWorld.apply({size.width, size.height}), color, {u1, v0}},
                         {nodeToWorld.apply({0.f, 0.f}), color, {u0, v1}},
                         {nodeToWorld.apply({size.width, 0.f}), color, {u1, v1}}};
    // Corners are top-left, top-right, bottom-left, bottom-right; the two triangles share the
    // diagonal from 1 to 2.
    static constexpr uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    Renderer::getInstance().drawTriangles(texture, v, 4, indices, 6, blend);
}

void drawColoredQuad(Size size, const AffineTransform& nodeToWorld, Color4B color)
{
    if (color.a == 0) return;
    const Vertex v[4] = {{nodeToWorld.apply({0.f, size.height}), color, {0.f, 0.f}},
                         {nodeToWorld.apply({size.width, size.height}), color, {1.f, 0.f}},
                         {nodeToWorld.apply({0.f, 0.f}), color, {0.f, 1.f}},
                         {nodeToWorld.apply({size.width, 0.f}), color, {1.f, 1.f}}};
    static constexpr uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    Renderer::getInstance().drawTriangles(nullptr, v, 4, indices, 6);
}

void drawNineSliceQuad(Texture2D* texture, const Rect& rect, const Rect& insets, Size size, const AffineTransform& nodeToWorld,
                       Color4B color, std::vector<Vertex>& vertices, std::vector<uint16_t>& indices)
{
    if (!texture || color.a == 0) return;
    CapInsets caps;
    // One positive value is enough to count as given insets, so an origin with a zero size still
    // sets the caps.
    if (insets.size.width > 0.f || insets.size.height > 0.f || insets.origin.x > 0.f || insets.origin.y > 0.f) {
        caps.left = insets.getMinX();
        caps.top = insets.getMinY();
        // The insets give the middle, so the right cap is what remains: a picture 30 wide with a
        // middle at x 10, width 8, has caps of 10 and 12. A middle reaching past the picture gives
        // 0, not a negative cap.
        caps.right = std::max(0.f, rect.size.width - insets.getMaxX());
        caps.bottom = std::max(0.f, rect.size.height - insets.getMaxY());
    } else {
        caps.left = caps.right = rect.size.width / 3.f;
        caps.top = caps.bottom = rect.size.height / 3.f;
    }
    // Clearing keeps the capacity, so a buffer reused at the same size needs no new memory.
    vertices.clear();
    indices.clear();
    const Size textureSize(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    appendNineSlice(rect, textureSize, caps, size, color, vertices, indices);
    // Must come after the slicing, which works in node space, and run once per fill, as it
    // overwrites the positions.
    transformVertices(nodeToWorld, vertices.data(), vertices.size());
    Renderer::getInstance().drawTriangles(texture, vertices.data(), vertices.size(), indices.data(), indices.size());
}

void transformVertices(const AffineTransform& nodeToWorld, Vertex* vertices, size_t count)
{
    for (size_t i = 0; i < count; ++i) vertices[i].position = nodeToWorld.apply(vertices[i].position);
}

} // namespace engine
