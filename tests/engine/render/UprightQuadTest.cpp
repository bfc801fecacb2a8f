// Quads handed to SDL as rectangle copies: which quads qualify, and copies that keep inside
// their picture whatever their size (SDL refuses a whole batch for one coordinate outside).
#include "engine/render/UprightQuad.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::UprightQuad;

TEST(UprightQuad, OnlyUprightOneColouredUnturnedQuadsQualify)
{
    const SDL_Color white{255, 255, 255, 255}, red{255, 0, 0, 255};
    const auto vertices = [&](SDL_Color last, float skew, bool turnTexture) {
        return std::vector<SDL_Vertex>{{{0, 0}, white, {0, 0}},
                                       {{10 + skew, 0}, white, {turnTexture ? 0.f : 1.f, turnTexture ? 1.f : 0.f}},
                                       {{10, 10}, white, {1, 1}},
                                       {{0, 10}, last, {0, 1}}};
    };
    const uint16_t tiled[6] = {0, 1, 2, 0, 2, 3}, otherDiagonal[6] = {0, 1, 3, 3, 1, 2}, overlapping[6] = {0, 1, 2, 0, 1, 3};
    UprightQuad quad;
    EXPECT_TRUE(engine::findUprightQuad(vertices(white, 0, false).data(), tiled, quad));
    EXPECT_EQ(quad.right, 10.f);
    EXPECT_TRUE(engine::findUprightQuad(vertices(white, 0, false).data(), otherDiagonal, quad));
    EXPECT_FALSE(engine::findUprightQuad(vertices(white, 0, false).data(), overlapping, quad));
    EXPECT_FALSE(engine::findUprightQuad(vertices(red, 0, false).data(), tiled, quad));
    EXPECT_FALSE(engine::findUprightQuad(vertices(white, 2, false).data(), tiled, quad));
    EXPECT_FALSE(engine::findUprightQuad(vertices(white, 0, true).data(), tiled, quad));
}

TEST(UprightQuad, CopiesStayInsideTheirPicture)
{
    const struct {
        float width;
        float u0, u1;
        float texels;
    } cases[] = {
        {2.5f, 0.f, 1.f, 2.f},   // a fraction of a pixel wider than the picture
        {2.5f, 1.f, 0.f, 2.f},   // flipped
        {3.f, 0.1f, 1.f, 2.f},   // whole pixels, wider than the picture
        {9.f, 0.f, 1.f, 10.f},   // a pixel narrower: one texel a pixel
        {11.f, 1.f, 0.f, 10.f},  // a pixel wider, flipped
        {0.4f, 0.9f, 1.f, 60.f}, // a sliver at the picture's edge
    };
    for (const auto& c : cases) {
        UprightQuad quad;
        quad.right = c.width;
        quad.bottom = 1.f;
        quad.texMin = {c.u0, 0.f};
        quad.texMax = {c.u1, 1.f};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        engine::appendUprightQuad(quad, {c.texels, 1.f}, vertices, indices);
        ASSERT_EQ(vertices.size(), 4u);
        for (const SDL_Vertex& v : vertices) {
            EXPECT_GE(v.tex_coord.x, 0.f) << c.width << " over " << c.texels;
            EXPECT_LE(v.tex_coord.x, 1.f) << c.width << " over " << c.texels;
        }
    }
}

} // namespace
