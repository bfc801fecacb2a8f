// Two triangles that tile an upright rectangle of one colour, with the texture laid on without
// a turn: SDL's software renderer copies such a quad as a rectangle, many times faster than it
// fills triangles, so the Renderer finds them, cuts them to a clip as rectangles and hands them
// over in the form SDL recognises.
#pragma once

#include "engine/base/Geometry.h"

#include <SDL_render.h>

#include <cstdint>
#include <vector>

namespace engine {

// Output pixels, origin top-left: left < right, top < bottom.
struct UprightQuad {
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    SDL_FPoint texMin{}; // at (left, top)
    SDL_FPoint texMax{}; // at (right, bottom); smaller than texMin where the picture is flipped
    SDL_Color color{};
};

// The quad six indices into vertices make, if they make one.
bool findUprightQuad(const SDL_Vertex* vertices, const uint16_t six[6], UprightQuad& quad);

// Moves the edges to whole pixels, where they fall between two: SDL truncates a copy's position
// and its size separately, which would open a seam between neighbours that meet between pixels.
// A quad thinner than half a pixel keeps its edges.
void snapToWholePixels(UprightQuad& quad);

// Cuts the quad to clip (pixels), the texture with it, at the texel nearest to the cut; false
// when nothing is left. texturePixels is the size of the uploaded picture.
bool clipUprightQuad(UprightQuad& quad, const Rect& clip, Size texturePixels);

// Whether SDL's rectangle copy shows the quad as it is: it turns a copy of less than one texel
// into a plain fill of the vertex colour.
bool isCopyable(const UprightQuad& quad, Size texturePixels);

// Appends the quad as four new vertices and two triangles sharing the top-left to bottom-right
// diagonal, the cut SDL copies as a rectangle.
void appendUprightQuad(const UprightQuad& quad, Size texturePixels, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

// Appends it cut along the other diagonal, which SDL leaves as triangles.
void appendUprightQuadAsTriangles(const UprightQuad& quad, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

} // namespace engine
