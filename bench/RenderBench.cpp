// One frame of 600 sprites from one atlas, through our Renderer and straight through SDL's
// renderer on the same kind of offscreen surface, to keep the engine's overhead in view.
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Measures one frame of the same 600 quads drawn four ways: by the engine's Renderer directly, as
// sprites through the Director, as one SDL geometry batch and as one SDL copy per quad. layout and
// atlasPixels supply the same positions and picture to all four, which makes the times comparable.
// Each benchmark sets up its renderer and atlas before the timed loop and takes them down after
// it. A fifth benchmark stands apart and times only the scaling of a finished frame to a larger
// screen.
constexpr int kSprites = 600;
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kAtlas = 256;
constexpr int kFrame = 64; // a 4x4 grid of frames
// Smaller than the 64 pixel frame, so each quad is drawn at 0.875 of its size and has to be
// sampled, not copied pixel for pixel.
constexpr float kSize = 56.f;

// Stored with y running down, as SDL has it; the engine benchmarks turn it over themselves. frame
// is 0 to 15, counted row by row through the atlas.
struct Quad {
    float x, y; // top-left, in pixels
    int frame;
};

// Positions spread over the frame the same way in every run.
std::vector<Quad> layout()
{
    std::vector<Quad> quads;
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps on overflow, so the sequence is the same everywhere.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < kSprites; ++i) {
        // Subtracting the drawn size of 56 keeps quads inside the frame: x is at most 663, so the
        // right edge is at most 719. Values in braces are evaluated left to right, which fixes the
        // order of the three draws.
        quads.push_back({static_cast<float>(next() % (kWidth - 56)), static_cast<float>(next() % (kHeight - 56)),
                         static_cast<int>(next() % 16)});
    }
    return quads;
}

std::vector<uint8_t> atlasPixels()
{
    std::vector<uint8_t> pixels(kAtlas * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y) {
        for (int x = 0; x < kAtlas; ++x) {
            // Four bytes a pixel, red, green, blue, alpha, with rows running down from the top.
            uint8_t* p = &pixels[(y * kAtlas + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>((x / kFrame + y / kFrame) * 30);
            // The clear strip is 4 pixels wide along the left and top edge of each frame.
            p[3] = (x % kFrame < 4 || y % kFrame < 4) ? 0 : 255; // transparent borders: blending matters
        }
    }
    return pixels;
}

void frameUV(int frame, float& u0, float& v0, float& u1, float& v1)
{
    // Column and row of the frame as fractions of the atlas: frame 6 is column 2, row 1, giving u
    // from 0.5 to 0.75 and v from 0.25 to 0.5.
    u0 = static_cast<float>((frame % 4) * kFrame) / kAtlas;
    v0 = static_cast<float>((frame / 4) * kFrame) / kAtlas;
    u1 = u0 + static_cast<float>(kFrame) / kAtlas;
    v1 = v0 + static_cast<float>(kFrame) / kAtlas;
}

void BM_EngineRendererQuads(benchmark::State& state)
{
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.start("offscreen", {kWidth, kHeight});
    const std::vector<uint8_t> pixels = atlasPixels();
    engine::Texture2D* atlas = engine::Texture2D::createWithRGBA(pixels.data(), kAtlas, kAtlas);
    // This reference holds the atlas through all the passes; it is given back after the loop,
    // while the renderer is still up.
    atlas->retain();
    const std::vector<Quad> quads = layout();
    // Two triangles that share the diagonal from top-left to bottom-right; the corners below must
    // keep the order top-left, top-right, bottom-right, bottom-left.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        renderer.beginFrame();
        for (const Quad& q : quads) {
            // Design coordinates: y up from the bottom, as a sprite hands them over.
            const float left = q.x, right = q.x + kSize, top = kHeight - q.y, bottom = top - kSize;
            float u0, v0, u1, v1;
            frameUV(q.frame, u0, v0, u1, v1);
            const engine::Color4B white{255, 255, 255, 255};
            const engine::Vertex v[4] = {{{left, top}, white, {u0, v0}},
                                         {{right, top}, white, {u1, v0}},
                                         {{right, bottom}, white, {u1, v1}},
                                         {{left, bottom}, white, {u0, v1}}};
            // Each quad is handed over on its own, 600 calls a frame. The drawCalls counter shows
            // how many draws the renderer made of them.
            renderer.drawTriangles(atlas, v, 4, indices, 6);
        }
        renderer.endFrame();
    }
    // Describes the last frame only, and is read before the shutdown.
    state.counters["drawCalls"] = renderer.getLastFrameStats().drawCalls;
    atlas->release();
    renderer.shutdown();
}
BENCHMARK(BM_EngineRendererQuads)->Unit(benchmark::kMicrosecond);

// The whole frame as the game runs it: 600 sprites in a scene, visited and drawn by the Director.
void BM_EngineSpritesThroughDirector(benchmark::State& state)
{
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.start("offscreen", {kWidth, kHeight});
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize({kWidth, kHeight});
    const std::vector<uint8_t> pixels = atlasPixels();
    engine::Texture2D* atlas = engine::Texture2D::createWithRGBA(pixels.data(), kAtlas, kAtlas);
    engine::Scene* scene = engine::Scene::create();
    for (const Quad& q : layout()) {
        // A sprite frame takes its rectangle in atlas pixels, not in fractions as frameUV gives
        // them.
        const engine::Rect rect(static_cast<float>((q.frame % 4) * kFrame), static_cast<float>((q.frame / 4) * kFrame), kFrame,
                                kFrame);
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::create(atlas, rect));
        sprite->setAnchorPoint({0, 0});
        // With the anchor at 0, 0 the position is the bottom-left corner. A quad at y = 100 from
        // the top goes to 1280 - 100 - 56 = 1124 from the bottom.
        sprite->setPosition(q.x, kHeight - q.y - kSize);
        sprite->setScale(kSize / kFrame);
        scene->addChild(sprite);
    }
    director.runWithScene(scene);
    // One frame ahead of the timing, so work done only on the scene's first frame is not counted.
    director.mainLoop(1.f / 60);
    for (auto _ : state) director.mainLoop(1.f / 60);
    state.counters["drawCalls"] = renderer.getLastFrameStats().drawCalls;
    // The Director is reset first, while the renderer its scene was drawn with is still running.
    director.reset();
    renderer.shutdown();
}
BENCHMARK(BM_EngineSpritesThroughDirector)->Unit(benchmark::kMicrosecond);

// The baseline: an SDL software renderer on its own surface, the atlas uploaded once.
class DirectSDL {
public:
    DirectSDL()
    {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        const std::vector<uint8_t> pixels = atlasPixels();
        // The surface only borrows the pixels, so the vector must live until the surface is freed.
        // RGBA32 means that byte order on any machine, matching atlasPixels. The cast is there
        // because SDL takes a non-const pointer.
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), kAtlas, kAtlas, 32,
                                                                kAtlas * 4, SDL_PIXELFORMAT_RGBA32);
        m_texture = SDL_CreateTextureFromSurface(m_renderer, image);
        // The texture has its own copy of the picture by now.
        SDL_FreeSurface(image);
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
        // As the engine samples its textures, so both draw the same picture.
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    }
    ~DirectSDL()
    {
        // Destroying the renderer also frees its textures, so m_texture needs no call of its own.
        // The surface goes last because the renderer draws into it.
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    // A copy would hold the same pointers and free them a second time.
    DirectSDL(const DirectSDL&) = delete;
    DirectSDL& operator=(const DirectSDL&) = delete;

    void clear()
    {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    SDL_Renderer* renderer() const { return m_renderer; }
    SDL_Texture* texture() const { return m_texture; }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
};

void BM_SDLGeometryOneBatch(benchmark::State& state)
{
    DirectSDL sdl;
    const std::vector<Quad> quads = layout();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (auto _ : state) {
        sdl.clear();
        // Clearing keeps the memory, so later passes refill the lists without allocating. Filling
        // them is timed on purpose, as the engine benchmarks also hand over their quads anew each
        // frame.
        vertices.clear();
        indices.clear();
        for (const Quad& q : quads) {
            float u0, v0, u1, v1;
            frameUV(q.frame, u0, v0, u1, v1);
            // Indices count from the start of the whole batch: the third quad has base 8 and adds
            // 8, 9, 10, 8, 10, 11.
            const int base = static_cast<int>(vertices.size());
            const SDL_Color white{255, 255, 255, 255};
            vertices.push_back({{q.x, q.y}, white, {u0, v0}});
            vertices.push_back({{q.x + kSize, q.y}, white, {u1, v0}});
            vertices.push_back({{q.x + kSize, q.y + kSize}, white, {u1, v1}});
            vertices.push_back({{q.x, q.y + kSize}, white, {u0, v1}});
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
        }
        // All 600 quads go in one call, with 2,400 vertices and 3,600 indices.
        SDL_RenderGeometry(sdl.renderer(), sdl.texture(), vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderPresent(sdl.renderer());
    }
}
BENCHMARK(BM_SDLGeometryOneBatch)->Unit(benchmark::kMicrosecond);

void BM_SDLRenderCopyPerQuad(benchmark::State& state)
{
    DirectSDL sdl;
    const std::vector<Quad> quads = layout();
    for (auto _ : state) {
        sdl.clear();
        for (const Quad& q : quads) {
            // The source is in whole atlas pixels, so frameUV is not needed: frame 6 starts at
            // 128, 64.
            const SDL_Rect src{(q.frame % 4) * kFrame, (q.frame / 4) * kFrame, kFrame, kFrame};
            const SDL_FRect dst{q.x, q.y, kSize, kSize};
            SDL_RenderCopyF(sdl.renderer(), sdl.texture(), &src, &dst);
        }
        SDL_RenderPresent(sdl.renderer());
    }
}
BENCHMARK(BM_SDLRenderCopyPerQuad)->Unit(benchmark::kMicrosecond);

// The other way to make copies 1:1 on a larger screen: draw at the design size into a target and
// scale that once a frame. What the scaling alone costs, 720 x 1280 to 1080 x 1920 with linear
// filtering (it would also blur text, which is why pictures go up at the screen's density).
void BM_SDLScaleDesignFrameToTheScreen(benchmark::State& state)
{
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    // No picture is drawn into the target, since only its scaling is timed.
    SDL_Texture* design = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    SDL_SetTextureScaleMode(design, SDL_ScaleModeLinear);
    // Without blending the copy overwrites the screen, so the loop needs no clear.
    SDL_SetTextureBlendMode(design, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        // Null rectangles mean all of the source onto all of the screen, 1.5 times larger each
        // way.
        SDL_RenderCopy(renderer, design, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    // Frees the design texture as well, and must come before the surface it draws into is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_SDLScaleDesignFrameToTheScreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
