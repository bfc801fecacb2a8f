// Sutherland-Hodgman against the four sides of the rectangle; a triangle gains at most one
// corner per side, so seven vertices bound the result.
#include "engine/render/TriangleClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxVertices = 7;
// Sides longer than this, in pixels, are cut before SDL rasterises the triangle.
constexpr float kMaxTriangleSide = 512.f;

struct Polygon {
    std::array<SDL_Vertex, kMaxVertices> v;
    int count = 0;
};

uint8_t mix(uint8_t a, uint8_t b, float t) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); }

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t)
{
    return {
        {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
        {mix(a.color.r, b.color.r, t), mix(a.color.g, b.color.g, t), mix(a.color.b, b.color.b, t), mix(a.color.a, b.color.a, t)},
        {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t, a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

// Keeps the side where distance(v) >= 0; distance is linear in the position.
template <typename Distance> Polygon clipSide(const Polygon& in, Distance distance)
{
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const SDL_Vertex& a = in.v[i];
        const SDL_Vertex& b = in.v[(i + 1) % in.count];
        const float da = distance(a), db = distance(b);
        if (da >= 0) out.v[out.count++] = a;
        if ((da >= 0) != (db >= 0)) out.v[out.count++] = lerp(a, b, da / (da - db));
    }
    return out;
}

float longestSide(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c)
{
    const auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return std::hypot(q.position.x - p.position.x, q.position.y - p.position.y);
    };
    return std::max({length(a, b), length(b, c), length(c, a)});
}

} // namespace

// SDL's software rasteriser overflows its fixed-point steps on large textured triangles (it then
// samples outside the texture): big ones go in quarters, cut at the sides' midpoints.
bool isWithinReach(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c)
{
    return longestSide(a, b, c) <= kMaxTriangleSide;
}

void appendTriangleWithinReach(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out)
{
    if (isWithinReach(a, b, c)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const SDL_Vertex ab = lerp(a, b, 0.5f), bc = lerp(b, c, 0.5f), ca = lerp(c, a, 0.5f);
    appendTriangleWithinReach(a, ab, ca, out);
    appendTriangleWithinReach(ab, b, bc, out);
    appendTriangleWithinReach(ca, bc, c, out);
    appendTriangleWithinReach(ab, bc, ca, out);
}

void appendClippedTriangle(const SDL_Vertex triangle[3], const Rect& clip, std::vector<SDL_Vertex>& out)
{
    const float x0 = clip.getMinX(), x1 = clip.getMaxX(), y0 = clip.getMinY(), y1 = clip.getMaxY();
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint& p = triangle[i].position;
        inside = inside && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
    if (inside) {
        appendTriangleWithinReach(triangle[0], triangle[1], triangle[2], out);
        return;
    }
    Polygon poly;
    for (int i = 0; i < 3; ++i) poly.v[poly.count++] = triangle[i];
    poly = clipSide(poly, [x0](const SDL_Vertex& v) { return v.position.x - x0; });
    poly = clipSide(poly, [x1](const SDL_Vertex& v) { return x1 - v.position.x; });
    poly = clipSide(poly, [y0](const SDL_Vertex& v) { return v.position.y - y0; });
    poly = clipSide(poly, [y1](const SDL_Vertex& v) { return y1 - v.position.y; });
    for (int i = 1; i + 1 < poly.count; ++i) appendTriangleWithinReach(poly.v[0], poly.v[i], poly.v[i + 1], out);
}

} // namespace engine
