// A 4x4 grid of shared vertices: the caps keep their pixel size, the middle bands stretch.
#include "engine/render/NineSlice.h"

#include <array>

namespace engine {

namespace {

// Positions of the four grid lines along one axis: caps keep their size unless the target is
// too small for both, then they share it in proportion.
std::array<float, 4> gridLines(float first, float last, float target)
{
    const float caps = first + last;
    if (caps > target && caps > 0) {
        const float k = target / caps;
        first *= k;
        last *= k;
    }
    return {0.f, first, target - last, target};
}

} // namespace

void appendNineSlice(const Rect& frameRect, Size textureSize, const CapInsets& insets, Size targetSize, Color4B color,
                     std::vector<Vertex>& vertices, std::vector<uint16_t>& indices)
{
    // Columns run left to right; rows run top to bottom in the texture and in the target alike.
    const std::array<float, 4> xs = gridLines(insets.left, insets.right, targetSize.width);
    const std::array<float, 4> ys = gridLines(insets.top, insets.bottom, targetSize.height);
    const std::array<float, 4> us = {frameRect.getMinX(), frameRect.getMinX() + insets.left, frameRect.getMaxX() - insets.right,
                                     frameRect.getMaxX()};
    const std::array<float, 4> vs = {frameRect.getMinY(), frameRect.getMinY() + insets.top, frameRect.getMaxY() - insets.bottom,
                                     frameRect.getMaxY()};
    const auto base = static_cast<uint16_t>(vertices.size());
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            vertices.push_back(
                {{xs[col], targetSize.height - ys[row]}, color, {us[col] / textureSize.width, vs[row] / textureSize.height}});
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const auto topLeft = static_cast<uint16_t>(base + row * 4 + col);
            const auto topRight = static_cast<uint16_t>(topLeft + 1);
            const auto bottomLeft = static_cast<uint16_t>(topLeft + 4);
            const auto bottomRight = static_cast<uint16_t>(topLeft + 5);
            indices.insert(indices.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
        }
    }
}

} // namespace engine
