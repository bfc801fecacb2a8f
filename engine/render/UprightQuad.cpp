// Finding, cutting and ordering upright quads for SDL's rectangle copies.
#include "engine/render/UprightQuad.h"

#include "engine/render/TriangleClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kRight = 1;
constexpr int kBottom = 2;
// Closer than this to a whole texel counts as on it.
constexpr float kWholeTexel = 1e-3f;
constexpr float kTexelNudge = 1e-2f;

bool sameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The four distinct corners of the six indices, in order of appearance; false unless four.
bool distinctCorners(const uint16_t six[6], uint16_t corners[4])
{
    int count = 0;
    for (int k = 0; k < 6; ++k) {
        if (std::find(corners, corners + count, six[k]) != corners + count) continue;
        if (count == 4) return false;
        corners[count++] = six[k];
    }
    return count == 4;
}

// Each triangle has three corners and the two share a diagonal, so together they cover the
// rectangle once.
bool trianglesTile(const uint16_t six[6], const uint16_t corners[4], const int place[4])
{
    const auto placeOf = [&](uint16_t index) { return place[std::find(corners, corners + 4, index) - corners]; };
    if (six[0] == six[1] || six[1] == six[2] || six[0] == six[2]) return false;
    if (six[3] == six[4] || six[4] == six[5] || six[3] == six[5]) return false;
    int shared[3];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        if (six[k] == six[3] || six[k] == six[4] || six[k] == six[5]) shared[count++] = placeOf(six[k]);
    }
    return count == 2 && (shared[0] ^ shared[1]) == (kRight | kBottom);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// SDL truncates a copy's first texel and its extent separately, so an edge computed as 56.99998
// texels loses a column and turns a plain copy into a scaled one: edges on whole texels are
// moved a hair into the direction the truncation goes.
float onWholeTexel(float coord, float texels, bool up)
{
    const float texel = coord * texels;
    const float whole = std::round(texel);
    if (texels <= 0.f || std::abs(texel - whole) >= kWholeTexel) return coord;
    // SDL refuses coordinates outside 0..1; the picture's own edges are exact anyway.
    return std::clamp((whole + (up ? kTexelNudge : -kTexelNudge)) / texels, 0.f, 1.f);
}

// A quad within a texel of its picture's size along an axis is meant one texel a pixel (a picture
// uploaded at the screen's density lands on fractions of texels): its texture span becomes
// exactly its pixels from the nearest whole texel, since SDL copies without scaling only equal
// sizes.
void fitOneToOne(float& from, float& to, float pixels, float texels)
{
    const float span = (to - from) * texels;
    if (texels <= 1.f || pixels > texels || pixels != std::round(pixels)) return;
    if (std::abs(std::abs(span) - pixels) >= 1.f || std::abs(span) == pixels) return;
    const float direction = span < 0.f ? -1.f : 1.f;
    float start = std::round(from * texels);
    float end = start + direction * pixels;
    // Kept inside the picture.
    const float low = std::min(start, end), high = std::max(start, end);
    if (low < 0.f) start -= low, end -= low;
    if (high > texels) start -= high - texels, end -= high - texels;
    from = start / texels;
    to = end / texels;
}

} // namespace

bool findUprightQuad(const SDL_Vertex* vertices, const uint16_t six[6], UprightQuad& quad)
{
    uint16_t corners[4];
    if (!distinctCorners(six, corners)) return false;
    const SDL_Vertex& first = vertices[corners[0]];
    float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
    for (uint16_t index : corners) {
        const SDL_FPoint& p = vertices[index].position;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    if (!(x0 < x1 && y0 < y1)) return false;
    // Where each corner sits: every place once, one colour throughout.
    int place[4];
    const SDL_Vertex* at[4] = {};
    for (int k = 0; k < 4; ++k) {
        const SDL_Vertex& v = vertices[corners[k]];
        if ((v.position.x != x0 && v.position.x != x1) || (v.position.y != y0 && v.position.y != y1)) return false;
        if (!sameColor(v.color, first.color)) return false;
        place[k] = (v.position.x == x1 ? kRight : 0) | (v.position.y == y1 ? kBottom : 0);
        if (at[place[k]]) return false;
        at[place[k]] = &v;
    }
    if (!trianglesTile(six, corners, place)) return false;
    // The texture runs along the edges: u changes only across, v only down.
    const SDL_FPoint& tl = at[0]->tex_coord;
    const SDL_FPoint& tr = at[kRight]->tex_coord;
    const SDL_FPoint& bl = at[kBottom]->tex_coord;
    const SDL_FPoint& br = at[kRight | kBottom]->tex_coord;
    if (tl.x != bl.x || tr.x != br.x || tl.y != tr.y || bl.y != br.y) return false;
    quad.left = x0;
    quad.right = x1;
    quad.top = y0;
    quad.bottom = y1;
    quad.texMin = tl;
    quad.texMax = br;
    quad.color = first.color;
    return true;
}

void snapToWholePixels(UprightQuad& quad)
{
    const float left = std::round(quad.left), right = std::round(quad.right);
    const float top = std::round(quad.top), bottom = std::round(quad.bottom);
    if (!(left < right && top < bottom)) return;
    quad.left = left;
    quad.right = right;
    quad.top = top;
    quad.bottom = bottom;
}

bool clipUprightQuad(UprightQuad& quad, const Rect& clip, Size texturePixels)
{
    // A pixel is inside when its centre is: whole-pixel edges, as SDL fills triangles.
    const float left = std::max(quad.left, std::round(clip.getMinX()));
    const float right = std::min(quad.right, std::round(clip.getMaxX()));
    const float top = std::max(quad.top, std::round(clip.getMinY()));
    const float bottom = std::min(quad.bottom, std::round(clip.getMaxY()));
    if (!(left < right && top < bottom)) return false;
    const float w = quad.right - quad.left, h = quad.bottom - quad.top;
    const SDL_FPoint from = quad.texMin, to = quad.texMax;
    // SDL's software renderer starts copies and triangles on whole texels: a cut lands on the
    // nearest. A picture one texel across (a plain colour) keeps its texel wherever it is cut.
    const auto cutAt = [](float a, float b, float t, float texels) {
        return texels > 1.f ? std::round(lerp(a, b, t) * texels) / texels : a;
    };
    const float texW = texturePixels.width, texH = texturePixels.height;
    quad.texMin.x = cutAt(from.x, to.x, (left - quad.left) / w, texW);
    quad.texMax.x = texW > 1.f ? cutAt(from.x, to.x, (right - quad.left) / w, texW) : to.x;
    quad.texMin.y = cutAt(from.y, to.y, (top - quad.top) / h, texH);
    quad.texMax.y = texH > 1.f ? cutAt(from.y, to.y, (bottom - quad.top) / h, texH) : to.y;
    quad.left = left;
    quad.right = right;
    quad.top = top;
    quad.bottom = bottom;
    return true;
}

bool isCopyable(const UprightQuad& quad, Size texturePixels)
{
    return std::abs(quad.texMax.x - quad.texMin.x) * texturePixels.width >= 1.f - kWholeTexel &&
           std::abs(quad.texMax.y - quad.texMin.y) * texturePixels.height >= 1.f - kWholeTexel;
}

void appendUprightQuad(const UprightQuad& quad, Size texturePixels, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices)
{
    SDL_FPoint texMin = quad.texMin, texMax = quad.texMax;
    fitOneToOne(texMin.x, texMax.x, quad.right - quad.left, texturePixels.width);
    fitOneToOne(texMin.y, texMax.y, quad.bottom - quad.top, texturePixels.height);
    texMin = {onWholeTexel(texMin.x, texturePixels.width, true), onWholeTexel(texMin.y, texturePixels.height, true)};
    texMax = {onWholeTexel(texMax.x, texturePixels.width, texMax.x >= texMin.x),
              onWholeTexel(texMax.y, texturePixels.height, texMax.y >= texMin.y)};
    const int topLeft = static_cast<int>(vertices.size());
    const int topRight = topLeft + 1, bottomRight = topLeft + 2, bottomLeft = topLeft + 3;
    vertices.push_back({{quad.left, quad.top}, quad.color, texMin});
    vertices.push_back({{quad.right, quad.top}, quad.color, {texMax.x, texMin.y}});
    vertices.push_back({{quad.right, quad.bottom}, quad.color, texMax});
    vertices.push_back({{quad.left, quad.bottom}, quad.color, {texMin.x, texMax.y}});
    indices.insert(indices.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

void appendUprightQuadAsTriangles(const UprightQuad& quad, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices)
{
    const SDL_Vertex topLeft{{quad.left, quad.top}, quad.color, quad.texMin};
    const SDL_Vertex topRight{{quad.right, quad.top}, quad.color, {quad.texMax.x, quad.texMin.y}};
    const SDL_Vertex bottomRight{{quad.right, quad.bottom}, quad.color, quad.texMax};
    const SDL_Vertex bottomLeft{{quad.left, quad.bottom}, quad.color, {quad.texMin.x, quad.texMax.y}};
    const size_t before = vertices.size();
    appendTriangleWithinReach(topRight, bottomRight, bottomLeft, vertices);
    appendTriangleWithinReach(topRight, bottomLeft, topLeft, vertices);
    for (size_t k = before; k < vertices.size(); ++k) indices.push_back(static_cast<int>(k));
}

} // namespace engine
