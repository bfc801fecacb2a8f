// The renderer drawn offscreen and read back: nine-slices, batching, colours, blending,
// clipping, seams between scaled quads, the design mapping, and the null backend.
#include "engine/render/Renderer.h"
#include "engine/render/NineSlice.h"
#include "tests/support/Images.h"
#include "tests/support/LogCounter.h"
#include "tests/support/TempDir.h"

#include "engine/render/DrawCapture.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::BlendMode;
using engine::Color4B;
using engine::Rect;
using engine::Renderer;
using engine::Size;
using engine::Vertex;

void expectNear(Color4B actual, Color4B expected, const char* where, int tolerance = 6)
{
    const auto near = [&](uint8_t a, uint8_t b) { return std::abs(a - b) <= tolerance; };
    EXPECT_TRUE(near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b))
        << where << ": got " << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << " expected " << int(expected.r)
        << "," << int(expected.g) << "," << int(expected.b);
}

void drawQuad(const Rect& r, Color4B color, engine::Texture2D* texture = nullptr, BlendMode blend = BlendMode::Normal)
{
    const Vertex v[4] = {{{r.getMinX(), r.getMaxY()}, color, {0, 0}},
                         {{r.getMaxX(), r.getMaxY()}, color, {1, 0}},
                         {{r.getMaxX(), r.getMinY()}, color, {1, 1}},
                         {{r.getMinX(), r.getMinY()}, color, {0, 1}}};
    const uint16_t i[6] = {0, 1, 2, 0, 2, 3};
    Renderer::getInstance().drawTriangles(texture, v, 4, i, 6, blend);
}

engine::Texture2D* solid(Color4B color)
{
    const Color4B pixels[4] = {color, color, color, color};
    return engine::Texture2D::createWithRGBA(&pixels[0].r, 2, 2);
}

// 100x60 offscreen frame, design units equal to pixels.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(renderer.start("offscreen", {100, 60})); }
    void TearDown() override { renderer.shutdown(); }
    Renderer& renderer = Renderer::getInstance();
};

TEST_F(RendererTest, NineSliceCornersKeepTheirSizeInAScreenshot)
{
    // 24x24: 8-pixel red corners, green edges, blue middle.
    engine::Texture2D* panel = nullptr;
    {
        std::vector<Color4B> pixels(24 * 24);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const int edges = (x < 8 || x >= 16) + (y < 8 || y >= 16);
                pixels[y * 24 + x] = edges == 2   ? Color4B(255, 0, 0, 255)
                                     : edges == 1 ? Color4B(0, 255, 0, 255)
                                                  : Color4B(0, 0, 255, 255);
            }
        }
        panel = engine::Texture2D::createWithRGBA(&pixels[0].r, 24, 24);
    }
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    engine::appendNineSlice({0, 0, 24, 24}, {24, 24}, {8, 8, 8, 8}, {80, 48}, {255, 255, 255, 255}, vertices, indices);
    ASSERT_EQ(vertices.size(), 16u);
    ASSERT_EQ(indices.size(), 54u);
    for (Vertex& v : vertices) v.position += {10, 6}; // target pixels x 10..90, y 6..54

    tests::TempDir dir;
    const std::string shot = dir.path() + "/nine.png";
    bool written = false;
    renderer.requestScreenshot(shot, [&](bool ok) { written = ok; });
    renderer.beginFrame();
    renderer.drawTriangles(panel, vertices.data(), vertices.size(), indices.data(), indices.size());
    renderer.endFrame();
    ASSERT_TRUE(written);

    // Read the file back, not the surface: the PNG is what a golden check compares.
    engine::Texture2D* image = engine::TextureCache::getInstance().addImage(shot);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(100, 60));
    const struct {
        int x, y;
        Color4B expected;
        const char* where;
    } probes[] = {
        {10, 6, {255, 0, 0, 255}, "top-left corner, outer pixel"},
        {17, 13, {255, 0, 0, 255}, "top-left corner, inner pixel"},
        {89, 53, {255, 0, 0, 255}, "bottom-right corner"},
        {82, 6, {255, 0, 0, 255}, "top-right corner"},
        {24, 8, {0, 255, 0, 255}, "top edge beyond where a plain stretch puts the corner"},
        {12, 30, {0, 255, 0, 255}, "left edge"},
        {50, 30, {0, 0, 255, 255}, "middle"},
        {5, 30, {0, 0, 0, 255}, "outside"},
        {50, 57, {0, 0, 0, 255}, "below"},
    };
    for (const auto& p : probes) expectNear(image->getPixel(p.x, p.y), p.expected, p.where);
    engine::TextureCache::getInstance().removeAllTextures();
}

TEST(NineSlice, CapsShrinkInProportionWhenTheTargetIsTooSmall)
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices = {0};
    vertices.resize(3); // appends after what is there
    engine::appendNineSlice({0, 0, 30, 30}, {30, 30}, {10, 10, 20, 10}, {15, 40}, {}, vertices, indices);
    ASSERT_EQ(vertices.size(), 19u);
    EXPECT_EQ(indices[1], 3);
    // Columns of the first row: left cap 10 of 30 -> 5, right cap 20 -> 10.
    EXPECT_FLOAT_EQ(vertices[4].position.x, 5.f);
    EXPECT_FLOAT_EQ(vertices[5].position.x, 5.f);
    EXPECT_FLOAT_EQ(vertices[6].position.x, 15.f);
    // Rows: the top cap keeps its 10 pixels, the first row sits at the top of the target.
    EXPECT_FLOAT_EQ(vertices[3].position.y, 40.f);
    EXPECT_FLOAT_EQ(vertices[7].position.y, 30.f);
    EXPECT_FLOAT_EQ(vertices[7].texCoord.y, 10.f / 30.f);
}

TEST_F(RendererTest, BatchesBreakOnlyOnTextureOrBlendChanges)
{
    engine::Texture2D* a = solid({255, 0, 0, 255});
    engine::Texture2D* b = solid({0, 255, 0, 255});
    renderer.beginFrame();
    for (int i = 0; i < 5; ++i) drawQuad({float(i), 0, 1, 1}, {255, 255, 255, 255}, a); // 1
    drawQuad({0, 0, 1, 1}, {255, 255, 255, 255}, b);                                    // 2
    drawQuad({0, 0, 1, 1}, {255, 255, 255, 255}, b, BlendMode::Additive);               // 3
    drawQuad({0, 0, 1, 1}, {255, 255, 255, 255});                                       // 4
    drawQuad({0, 0, 1, 1}, {9, 9, 9, 255});
    renderer.pushClipRect({0, 0, 50, 50});
    drawQuad({0, 0, 1, 1}, {9, 9, 9, 255});
    renderer.popClipRect();
    drawQuad({0, 0, 1, 1}, {9, 9, 9, 255}, a); // 5
    renderer.endFrame();
    EXPECT_EQ(renderer.getLastFrameStats().drawCalls, 5);
    EXPECT_EQ(renderer.getLastFrameStats().triangles, 22);
}

TEST_F(RendererTest, VertexColoursBlendingAndClipping)
{
    renderer.setClearColor({0, 0, 0, 255});
    renderer.beginFrame();
    drawQuad({0, 40, 20, 20}, {255, 0, 0, 128}); // half-transparent red
    drawQuad({20, 40, 20, 20}, {0, 200, 0, 255});
    drawQuad({20, 40, 20, 20}, {200, 0, 0, 255}, nullptr, BlendMode::Additive); // green + red
    drawQuad({40, 40, 20, 20}, {255, 255, 255, 255}, solid({0, 0, 200, 255}));  // tinted by vertex colour
    drawQuad({60, 40, 20, 20}, {255, 0, 0, 255}, solid({255, 255, 255, 255}));

    renderer.pushClipRect({0, 0, 50, 20});
    renderer.pushClipRect({30, 0, 70, 40}); // intersects: x 30..50
    drawQuad({0, 0, 100, 40}, {255, 255, 255, 255});
    renderer.pushClipRect({90, 0, 5, 5}); // outside: nothing at all
    drawQuad({0, 0, 100, 40}, {255, 0, 0, 255});
    renderer.popClipRect();
    renderer.popClipRect();
    renderer.popClipRect();

    // Texture coordinates follow the cut: the right half of a red|blue texture stays blue.
    const Color4B redBlue[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    renderer.pushClipRect({50, 20, 50, 20});
    drawQuad({0, 20, 100, 20}, {255, 255, 255, 255}, engine::Texture2D::createWithRGBA(&redBlue[0].r, 2, 1));
    renderer.popClipRect();
    renderer.endFrame();

    const struct {
        int x, y;
        Color4B expected;
        const char* where;
    } probes[] = {
        {10, 10, {128, 0, 0, 255}, "half-transparent red"},
        {30, 10, {200, 200, 0, 255}, "additive"},
        {50, 10, {0, 0, 200, 255}, "textured"},
        {70, 10, {255, 0, 0, 255}, "white texture tinted red"},
        {40, 50, {255, 255, 255, 255}, "inside both clips"},
        {25, 50, {0, 0, 0, 255}, "inside the outer clip only"},
        {55, 50, {0, 0, 0, 255}, "inside the inner clip only"},
        {92, 57, {0, 0, 0, 255}, "empty clip"},
        {53, 30, {0, 0, 255, 255}, "just inside a cut texture"},
        {47, 30, {0, 0, 0, 255}, "just outside it"},
    };
    for (const auto& p : probes) expectNear(renderer.readPixel(p.x, p.y), p.expected, p.where, 3);
}

TEST_F(RendererTest, QuadsLookTheSameWhicheverWayTheyAreCut)
{
    // Quads go to SDL along the diagonal its software renderer copies fastest: flips, tints,
    // gradients and slivers of less than a texel must survive that.
    const Color4B redBlue[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    engine::Texture2D* texture = engine::Texture2D::createWithRGBA(&redBlue[0].r, 2, 1);
    const Color4B white{255, 255, 255, 255}, black{0, 0, 0, 255};
    const auto quad = [&](float x, Color4B top, Color4B bottom, float u0, float u1, std::initializer_list<uint16_t> order) {
        const Vertex v[4] = {
            {{x, 60}, top, {u0, 0}}, {{x + 20, 60}, top, {u1, 0}}, {{x, 0}, bottom, {u0, 1}}, {{x + 20, 0}, bottom, {u1, 1}}};
        renderer.drawTriangles(texture, v, 4, order.begin(), order.size());
    };
    renderer.beginFrame();
    quad(0, white, white, 1, 0, {0, 1, 2, 2, 1, 3});                           // flipped
    quad(20, {0, 255, 0, 255}, {0, 255, 0, 255}, 0, 0.4f, {0, 1, 2, 2, 1, 3}); // green tint on red
    quad(40, white, black, 0, 0.4f, {0, 2, 3, 0, 3, 1});                       // red fading to black downwards
    quad(60, white, white, 0.5f, 0.7f, {0, 1, 2, 2, 1, 3});                    // a fifth of the blue texel, stretched
    renderer.endFrame();
    const struct {
        int x, y;
        Color4B expected;
        const char* where;
    } probes[] = {
        {3, 30, {0, 0, 255, 255}, "flipped: blue on the left"}, {17, 30, {255, 0, 0, 255}, "flipped: red on the right"},
        {30, 30, {0, 0, 0, 255}, "red tinted green"},           {50, 5, {242, 0, 0, 255}, "gradient top"},
        {50, 55, {21, 0, 0, 255}, "gradient bottom"},           {70, 30, {0, 0, 255, 255}, "sliver of a texel"},
    };
    for (const auto& p : probes) expectNear(renderer.readPixel(p.x, p.y), p.expected, p.where, 12);
}

TEST_F(RendererTest, UprightQuadsUnderAClipAreCutAsRectanglesTurnedOnesAsTriangles)
{
    // Four columns red, green, blue, white, ten texels each, drawn one texel a pixel; the clip
    // keeps x 15..35.
    std::vector<Color4B> columns;
    for (Color4B c : {Color4B{255, 0, 0, 255}, Color4B{0, 255, 0, 255}, Color4B{0, 0, 255, 255}, Color4B{255, 255, 255, 255}})
        columns.insert(columns.end(), 10, c);
    engine::Texture2D* texture = engine::Texture2D::createWithRGBA(&columns[0].r, 40, 1);
    const Color4B white{255, 255, 255, 255};
    const auto quad = [&](float y, float u0, float u1) {
        const Vertex v[4] = {
            {{0, y + 20}, white, {u0, 0}}, {{40, y + 20}, white, {u1, 0}}, {{0, y}, white, {u0, 1}}, {{40, y}, white, {u1, 1}}};
        const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
        renderer.drawTriangles(texture, v, 4, order, 6);
    };
    renderer.beginFrame();
    renderer.pushClipRect({15, 0, 20, 60});
    quad(40, 0, 1); // pixel rows 0..19
    quad(20, 1, 0); // flipped: rows 20..39
    // Turned by 45 degrees about (25, 10): cut as triangles.
    const float r = 10.f * std::sqrt(2.f);
    const Vertex turned[4] = {{{25, 10 + r}, white, {0.5f, 0}},
                              {{25 + r, 10}, white, {0.75f, 0}},
                              {{25 - r, 10}, white, {0.5f, 1}},
                              {{25, 10 - r}, white, {0.75f, 1}}};
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(texture, turned, 4, order, 6);
    renderer.popClipRect();
    renderer.endFrame();
    EXPECT_EQ(renderer.getLastFrameStats().quads, 2);
    EXPECT_GT(renderer.getLastFrameStats().triangles, 6);
    const struct {
        int x, y;
        Color4B expected;
        const char* where;
    } probes[] = {
        {14, 10, {0, 0, 0, 255}, "left of the clip"},  {15, 10, {0, 255, 0, 255}, "first column inside"},
        {25, 10, {0, 0, 255, 255}, "middle"},          {34, 10, {255, 255, 255, 255}, "last column inside"},
        {35, 10, {0, 0, 0, 255}, "right of the clip"}, {15, 30, {0, 0, 255, 255}, "flipped, first column"},
        {25, 30, {0, 255, 0, 255}, "flipped, middle"}, {34, 30, {255, 0, 0, 255}, "flipped, last column"},
        {25, 50, {0, 0, 255, 255}, "turned quad"},     {14, 50, {0, 0, 0, 255}, "turned quad, left of the clip"},
    };
    for (const auto& p : probes) expectNear(renderer.readPixel(p.x, p.y), p.expected, p.where, 3);
}

TEST_F(RendererTest, NeighbouringQuadsLeaveNoSeamWhenScaled)
{
    // The default window shows the design at 0.6, so edges fall between pixels: 18 and 27
    // design units are pixels 10.8 and 16.2. The pieces of a nine-slice meet like these.
    renderer.start("offscreen", {432, 768});
    renderer.setDesignMapping({432, 768}, {720, 1280}, 0.6f, {0, 0});
    engine::Texture2D* white = solid({255, 255, 255, 255});
    renderer.beginFrame();
    const float edges[] = {0, 18, 27, 43, 58, 75};
    for (size_t i = 0; i + 1 < std::size(edges); ++i) {
        drawQuad({edges[i], 0, edges[i + 1] - edges[i], 50}, {255, 255, 255, 255}, white);   // side by side
        drawQuad({100, edges[i], 50, edges[i + 1] - edges[i]}, {255, 255, 255, 255}, white); // stacked
    }
    // A counter's background: caps left and right only, so its top and bottom rows have no
    // height; they must stay that way when the middle row lands on whole pixels.
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    const std::vector<Color4B> counterPixels(170 * 60, Color4B{255, 255, 255, 255});
    engine::Texture2D* counter = engine::Texture2D::createWithRGBA(&counterPixels[0].r, 170, 60);
    engine::appendNineSlice({0, 0, 170, 60}, {170, 60}, {15, 0, 5, 0}, {170, 60}, {255, 255, 255, 255}, vertices, indices);
    for (Vertex& v : vertices) v.position += {75, 1192}; // pixels x 45..147, y 16.8..52.8: rows 17..52
    renderer.drawTriangles(counter, vertices.data(), vertices.size(), indices.data(), indices.size());
    renderer.endFrame();
    for (int x = 0; x < 44; ++x)
        expectNear(renderer.readPixel(x, 760), {255, 255, 255, 255}, ("column " + std::to_string(x)).c_str());
    for (int y = 724; y < 768; ++y)
        expectNear(renderer.readPixel(75, y), {255, 255, 255, 255}, ("row " + std::to_string(y)).c_str());
    for (int x = 40; x < 152; ++x) {
        for (int y : {14, 15, 16, 53, 54, 55})
            expectNear(renderer.readPixel(x, y), {0, 0, 0, 255},
                       ("outside the counter at " + std::to_string(x) + "," + std::to_string(y)).c_str());
    }
    expectNear(renderer.readPixel(100, 30), {255, 255, 255, 255}, "inside the counter");
}

TEST_F(RendererTest, LargePicturesUnderAClipKeepTheirPixelsWhenScaled)
{
    // A list row's 720x659 picture on a 1080x1920 screen: drawn whole inside a list's clip, and
    // cut by its top edge. Left half red, right half blue.
    renderer.start("offscreen", {1080, 1920});
    renderer.setDesignMapping({1080, 1920}, {720, 1280}, 1.5f, {0, 0});
    const int w = 720, h = 659;
    std::vector<Color4B> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = x < w / 2 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
    engine::Texture2D* picture = engine::Texture2D::createWithRGBA(&pixels[0].r, w, h);
    renderer.beginFrame();
    renderer.pushClipRect({0, 0, 720, 1100});
    drawQuad({0, 0, 720, 659}, {255, 255, 255, 255}, picture);
    drawQuad({0, 700, 720, 659}, {255, 255, 255, 255}, picture);
    renderer.popClipRect();
    renderer.endFrame();
    // Pixels, origin top-left: the cut picture spans rows 270..870, the whole one 930..1920.
    const struct {
        int x, y;
        Color4B expected;
        const char* where;
    } probes[] = {
        {100, 300, {255, 0, 0, 255}, "cut picture, left"},
        {1000, 300, {0, 0, 255, 255}, "cut picture, right"},
        {100, 860, {255, 0, 0, 255}, "cut picture, bottom"},
        {1000, 860, {0, 0, 255, 255}, "cut picture, bottom right"},
        {100, 1000, {255, 0, 0, 255}, "whole picture, left"},
        {1000, 1000, {0, 0, 255, 255}, "whole picture, right"},
        {100, 1910, {255, 0, 0, 255}, "whole picture, last rows"},
        {1000, 1910, {0, 0, 255, 255}, "last rows, right"},
        {100, 200, {0, 0, 0, 255}, "clipped away"},
    };
    for (const auto& p : probes) expectNear(renderer.readPixel(p.x, p.y), p.expected, p.where, 3);
}

TEST_F(RendererTest, LargeTurnedPicturesKeepTheirPixelsWithoutAClip)
{
    // The lucky wheel: a 600x600 picture turned on an 800x800 screen, left half red, right half
    // blue. Its triangles' sides are longer than SDL's software rasteriser steps through.
    renderer.start("offscreen", {800, 800});
    // As the atlas holds it: a frame near the right edge of a wide sheet, green round it.
    const int w = 1984, h = 908, left = 1366, top = 2, side = 600;
    std::vector<Color4B> pixels(static_cast<size_t>(w) * h, Color4B{0, 255, 0, 255});
    for (int y = top; y < top + side; ++y)
        for (int x = left; x < left + side; ++x)
            pixels[static_cast<size_t>(y) * w + x] = x < left + side / 2 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
    engine::Texture2D* picture = engine::Texture2D::createWithRGBA(&pixels[0].r, w, h);
    const float u0 = static_cast<float>(left) / w, u1 = static_cast<float>(left + side) / w;
    const float v0 = static_cast<float>(top) / h, v1 = static_cast<float>(top + side) / h;
    for (const float degrees : {0.f, 60.f, 120.f, 200.f, 300.f}) {
        SCOPED_TRACE(degrees);
        const float turn = degrees * 3.14159265f / 180.f, c = std::cos(turn), s = std::sin(turn);
        // Design units (y up) about the centre; pixels have y down.
        const auto place = [&](float x, float y) { return engine::Vec2(400.f + x * c - y * s, 400.f + x * s + y * c); };
        const Color4B white{255, 255, 255, 255};
        const Vertex v[4] = {{place(-300, 300), white, {u0, v0}},
                             {place(300, 300), white, {u1, v0}},
                             {place(300, -300), white, {u1, v1}},
                             {place(-300, -300), white, {u0, v1}}};
        const uint16_t i[6] = {0, 1, 2, 0, 2, 3};
        renderer.beginFrame();
        renderer.drawTriangles(picture, v, 4, i, 6, BlendMode::Normal);
        renderer.endFrame();
        for (const float along : {-250.f, -150.f, -50.f, 50.f, 150.f, 250.f}) {
            for (const float across : {-250.f, 0.f, 250.f}) {
                const engine::Vec2 at = place(along, across);
                const Color4B expected = along < 0 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
                expectNear(renderer.readPixel(static_cast<int>(at.x), static_cast<int>(800.f - at.y)), expected,
                           (std::to_string(along) + "," + std::to_string(across)).c_str(), 3);
            }
        }
    }
}

TEST_F(RendererTest, DesignMappingScalesAndOffsets)
{
    // A 200x100 frame showing a 360x200 design at scale 0.5, moved right by 10 pixels.
    renderer.start("offscreen", {200, 100});
    renderer.setDesignMapping({200, 100}, {360, 200}, 0.5f, {10, 0});
    EXPECT_EQ(renderer.designToPixels({0, 0, 360, 200}), Rect(10, 0, 180, 100));
    EXPECT_EQ(renderer.designToPixels({20, 40, 40, 20}), Rect(20, 70, 20, 10));
    renderer.beginFrame();
    drawQuad({20, 40, 40, 20}, {255, 255, 255, 255});
    renderer.endFrame();
    expectNear(renderer.readPixel(25, 75), {255, 255, 255, 255}, "inside");
    expectNear(renderer.readPixel(15, 75), {0, 0, 0, 255}, "left of it");
}

TEST_F(RendererTest, DrawingOffStillDrawsRequestedFrames)
{
    renderer.setDrawingEnabled(false);
    EXPECT_FALSE(renderer.isDrawingEnabled());
    renderer.requestFrame();
    EXPECT_TRUE(renderer.isDrawingEnabled());
    renderer.beginFrame();
    renderer.endFrame();
    EXPECT_FALSE(renderer.isDrawingEnabled());
    renderer.requestScreenshot("unused.png");
    EXPECT_TRUE(renderer.isDrawingEnabled());
    renderer.setDrawingEnabled(true);
}

TEST(RendererNone, DrawsNothingAndRefusesScreenshotsWithoutCrashing)
{
    Renderer& renderer = Renderer::getInstance();
    tests::LogCounter logged;
    EXPECT_FALSE(renderer.start("bogus", {10, 10}));
    EXPECT_EQ(renderer.getBackendName(), "none");
    EXPECT_FALSE(renderer.isDrawingEnabled());
    bool answered = false, written = true;
    renderer.requestScreenshot("never.png", [&](bool ok) {
        answered = true;
        written = ok;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(written);
    renderer.beginFrame();
    drawQuad({0, 0, 5, 5}, {255, 255, 255, 255}, solid({1, 2, 3, 255}));
    renderer.endFrame();
    EXPECT_EQ(renderer.getLastFrameStats().drawCalls, 0);
    EXPECT_FALSE(renderer.saveScreenshot("never.png"));
    EXPECT_EQ(logged.count(), 3); // unknown backend, two refused screenshots
}

TEST_F(RendererTest, TexturesSurviveAChangeOfBackend)
{
    engine::Texture2D* texture = solid({0, 0, 255, 255});
    texture->retain();
    renderer.beginFrame();
    drawQuad({0, 0, 10, 10}, {255, 255, 255, 255}, texture);
    renderer.endFrame();
    ASSERT_TRUE(renderer.start("offscreen", {50, 50}));
    renderer.beginFrame();
    drawQuad({0, 0, 10, 10}, {255, 255, 255, 255}, texture);
    renderer.endFrame();
    expectNear(renderer.readPixel(5, 45), {0, 0, 255, 255}, "after restart");
    texture->release();
}

} // namespace

namespace {

TEST_F(RendererTest, PicturesFromFilesAreHeldOnceUploadedAndDecodedAgainWhenNeeded)
{
    // Left half red, right half blue, 8 x 4.
    tests::TempDir dir;
    const auto halves = [](int x, int) { return x < 4 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255}; };
    ASSERT_TRUE(tests::writeImage(dir.path() + "/halves.png", 8, 4, halves));
    engine::Texture2D* picture = engine::TextureCache::getInstance().addImage(dir.path() + "/halves.png");
    ASSERT_NE(picture, nullptr);
    engine::Texture2D* generated = solid({0, 255, 0, 255});
    generated->retain();
    // Uploaded as it is loaded: the next picture is never decoded beside this one's pixels.
    EXPECT_FALSE(picture->holdsPixels());
    const auto drawBoth = [&](float scale) {
        renderer.beginFrame();
        drawQuad({0, 0, 8, 4}, {255, 255, 255, 255}, picture);
        drawQuad({20, 0, 8, 4}, {255, 255, 255, 255}, generated);
        renderer.endFrame();
        const int bottom = static_cast<int>(renderer.getOutputSize().height) - 1;
        expectNear(renderer.readPixel(static_cast<int>(1 * scale), bottom), {255, 0, 0, 255}, "left half");
        expectNear(renderer.readPixel(static_cast<int>(7 * scale), bottom), {0, 0, 255, 255}, "right half");
        expectNear(renderer.readPixel(static_cast<int>(21 * scale), bottom), {0, 255, 0, 255}, "generated");
    };
    drawBoth(1.f);
    // The upload holds the file's picture; one made in memory has nowhere to come back from.
    EXPECT_FALSE(picture->holdsPixels());
    EXPECT_TRUE(generated->holdsPixels());
    EXPECT_EQ(picture->getPixel(6, 1), Color4B(0, 0, 255, 255));
    EXPECT_FALSE(picture->holdsPixels());
    // A new renderer, then the design drawn at twice the size: uploads made again from the file.
    ASSERT_TRUE(renderer.start("offscreen", {50, 50}));
    drawBoth(1.f);
    renderer.setDesignMapping({50, 50}, {25, 25}, 2.f, {0, 0});
    drawBoth(2.f);
    EXPECT_FALSE(picture->holdsPixels());
    generated->release();
    engine::TextureCache::getInstance().removeAllTextures();
    // With nothing to upload to, a picture keeps its pixels.
    ASSERT_TRUE(renderer.start("none", {50, 50}));
    picture = engine::TextureCache::getInstance().addImage(dir.path() + "/halves.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->holdsPixels());
    engine::TextureCache::getInstance().removeAllTextures();
}

// A live resize changes the screen's density every frame: pictures keep their uploads, drawn
// scaled, until the new density has held for the settle frames, then go up once at it.
TEST_F(RendererTest, AResizedScreenRedecodesPicturesOnceItSettles)
{
    tests::TempDir dir;
    ASSERT_TRUE(tests::writeImage(dir.path() + "/halves.png", 8, 4, [](int x, int) {
        return x < 4 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
    }));
    renderer.setRescaleSettleFrames(3);
    engine::Texture2D* picture = engine::TextureCache::getInstance().addImage(dir.path() + "/halves.png");
    ASSERT_NE(picture, nullptr);
    // The width of the picture's upload in each drawn frame.
    const auto uploadWidth = [&] {
        std::vector<engine::CapturedDraw> draws;
        renderer.setDrawCapture(&draws);
        renderer.beginFrame();
        drawQuad({0, 0, 8, 4}, {255, 255, 255, 255}, picture);
        renderer.endFrame();
        renderer.setDrawCapture(nullptr);
        int w = 0;
        if (!draws.empty()) SDL_QueryTexture(draws.front().texture, nullptr, nullptr, &w, nullptr);
        return w;
    };
    EXPECT_EQ(uploadWidth(), 8);
    renderer.setDesignMapping({100, 60}, {50, 30}, 2.f, {0, 0});
    EXPECT_EQ(uploadWidth(), 8);
    EXPECT_EQ(uploadWidth(), 8);
    // Another step of the resize waits anew.
    renderer.setDesignMapping({100, 60}, {33, 20}, 3.f, {0, 0});
    EXPECT_EQ(uploadWidth(), 8);
    EXPECT_EQ(uploadWidth(), 8);
    EXPECT_EQ(uploadWidth(), 8);
    EXPECT_EQ(uploadWidth(), 24);
    // Drawn scaled meanwhile, still in place; a screenshot takes the new density at once.
    expectNear(renderer.readPixel(1 * 3, 59), {255, 0, 0, 255}, "left half");
    expectNear(renderer.readPixel(7 * 3, 59), {0, 0, 255, 255}, "right half");
    renderer.setDesignMapping({100, 60}, {50, 30}, 2.f, {0, 0});
    EXPECT_EQ(uploadWidth(), 24);
    renderer.requestScreenshot(dir.path() + "/shot.png");
    EXPECT_EQ(uploadWidth(), 16);
    engine::TextureCache::getInstance().removeAllTextures();
}

// Opaque pictures drawn at full opacity go as plain copies; anything that lets the frame show
// through is blended, and looks as it did.
TEST_F(RendererTest, OnlyWhatHidesTheFrameIsCopiedWithoutBlending)
{
    engine::Texture2D* opaque = solid({200, 100, 50, 255});
    const Color4B seeThroughPixels[4] = {{200, 100, 50, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}, {200, 100, 50, 254}};
    engine::Texture2D* seeThrough = engine::Texture2D::createWithRGBA(&seeThroughPixels[0].r, 2, 2);
    struct Case {
        const char* what;
        engine::Texture2D* texture;
        uint8_t alpha;
        BlendMode blend;
        SDL_BlendMode expected;
    };
    const Case cases[] = {
        {"opaque picture", opaque, 255, BlendMode::Normal, SDL_BLENDMODE_NONE},
        {"opaque picture faded by one", opaque, 254, BlendMode::Normal, SDL_BLENDMODE_BLEND},
        {"one pixel see-through", seeThrough, 255, BlendMode::Normal, SDL_BLENDMODE_BLEND},
        {"additive", opaque, 255, BlendMode::Additive, SDL_BLENDMODE_ADD},
        {"plain colour", nullptr, 255, BlendMode::Normal, SDL_BLENDMODE_NONE},
        {"plain colour faded", nullptr, 128, BlendMode::Normal, SDL_BLENDMODE_BLEND},
    };
    for (const Case& c : cases) {
        std::vector<engine::CapturedDraw> draws;
        renderer.setDrawCapture(&draws);
        renderer.beginFrame();
        drawQuad({0, 0, 100, 60}, {0, 0, 255, 255});
        drawQuad({10, 10, 20, 20}, {255, 255, 255, c.alpha}, c.texture, c.blend);
        renderer.endFrame();
        renderer.setDrawCapture(nullptr);
        ASSERT_FALSE(draws.empty()) << c.what;
        EXPECT_EQ(draws.back().blend, c.expected) << c.what;
    }
    // Copied, tinted as a blend would be.
    renderer.beginFrame();
    drawQuad({0, 0, 100, 60}, {0, 0, 255, 255});
    drawQuad({10, 10, 20, 20}, {255, 128, 255, 255}, opaque);
    renderer.endFrame();
    EXPECT_EQ(renderer.readPixel(15, 45), Color4B(200, 50, 50, 255));
}

} // namespace
