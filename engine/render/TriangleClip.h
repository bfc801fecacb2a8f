// Cuts triangles to an axis-aligned rectangle on the CPU, so clipping looks the same on every
// backend (SDL's software renderer mis-clips wide triangles).
#pragma once

#include "engine/base/Geometry.h"

#include <SDL_render.h>

#include <vector>

namespace engine {

// Appends the part of the triangle inside clip (pixels) as a fan of whole triangles, with
// colour and texture coordinates interpolated along the cut edges; long ones come in pieces.
void appendClippedTriangle(const SDL_Vertex triangle[3], const Rect& clip, std::vector<SDL_Vertex>& out);

// Whether SDL's rasteriser takes the triangle whole: none of its sides is too long.
bool isWithinReach(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
// Appends the triangle whole, in pieces where its sides are too long for SDL's rasteriser.
void appendTriangleWithinReach(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out);

} // namespace engine
