// Batches triangles until the texture, the blend mode or the clip changes, then hands them to
// SDL in one call; design coordinates become output pixels on the way in.
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TriangleClip.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

struct Renderer::Batch {
    RefPtr<Texture2D> texture;
    BlendMode blend = BlendMode::Normal;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

namespace {

SDL_BlendMode toSDL(BlendMode blend)
{
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

Color4B pixelOf(const SDL_Surface* surface, int x, int y)
{
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, sizeof value);
    Color4B c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

} // namespace

Renderer& Renderer::getInstance()
{
    static Renderer instance;
    return instance;
}

Renderer::Renderer()
    : m_backend(RenderBackend::create("none", {}, {})), m_batch(std::make_unique<Batch>())
{
}

Renderer::~Renderer() = default;

bool Renderer::start(const std::string& backend, Size framePixels, const std::string& windowTitle)
{
    m_batch->texture.reset();
    m_batch->vertices.clear();
    m_batch->indices.clear();
    m_clipStack.clear();
    m_lastFrame.clear();
    // Screenshots asked of the old backend will never be drawn.
    std::vector<Screenshot> orphans;
    orphans.swap(m_screenshots);
    for (Screenshot& shot : orphans) {
        if (shot.done) shot.done(false);
    }
    m_backend.reset();
    m_backend = RenderBackend::create(backend, framePixels, windowTitle);
    const bool started = m_backend != nullptr;
    if (!started) m_backend = RenderBackend::create("none", framePixels, windowTitle);
    m_framePixels = m_backend->getOutputSize();
    m_scale = 1.f;
    m_originPixels = {};
    updateOutputScale();
    return started;
}

void Renderer::shutdown()
{
    start("none", m_framePixels, {});
}

const std::string& Renderer::getBackendName() const
{
    return m_backend->getName();
}

SDL_Window* Renderer::getWindow() const
{
    return m_backend->getWindow();
}

Size Renderer::getOutputSize() const
{
    return m_backend->getOutputSize();
}

void Renderer::resizeFrame(Size framePixels)
{
    flush();
    m_backend->resize(framePixels);
    updateOutputScale();
}

void Renderer::updateOutputScale()
{
    // The window's drawable may be larger than its frame (high-density screens).
    const Size out = m_backend->getOutputSize();
    m_outputScale = {m_framePixels.width > 0 ? out.width / m_framePixels.width : 1.f,
                     m_framePixels.height > 0 ? out.height / m_framePixels.height : 1.f};
}

void Renderer::setDesignMapping(Size framePixels, Size, float scale, Vec2 originPixels)
{
    flush();
    m_framePixels = framePixels;
    m_scale = scale;
    m_originPixels = originPixels;
    updateOutputScale();
}

Vec2 Renderer::toPixels(const Vec2& design) const
{
    const float x = m_originPixels.x + design.x * m_scale;
    const float y = m_originPixels.y + design.y * m_scale;
    return {x * m_outputScale.x, (m_framePixels.height - y) * m_outputScale.y};
}

Rect Renderer::designToPixels(const Rect& designRect) const
{
    const Vec2 a = toPixels(designRect.origin);
    const Vec2 b = toPixels({designRect.getMaxX(), designRect.getMaxY()});
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Renderer::isDrawingEnabled() const
{
    if (!m_backend->getSDLRenderer()) return false;
    return m_drawingEnabled || m_frameRequested || !m_screenshots.empty();
}

void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount, BlendMode blend)
{
    if (!m_backend->getSDLRenderer() || m_clippedAway || vertexCount == 0 || indexCount < 3) return;
    if (!m_inFrame) {
        if (!m_warnedOutsideFrame) logWarning("Renderer: triangles drawn outside a frame are dropped");
        m_warnedOutsideFrame = true;
        return;
    }
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logWarning("Renderer: index %u out of %zu vertices, triangles dropped",
                       static_cast<unsigned>(indices[i]), vertexCount);
            return;
        }
    }
    // Plain colour goes through a white pixel: SDL's software renderer ignores the blend mode of
    // untextured geometry, and every backend then blends the same way.
    if (!texture) texture = whitePixel();
    Batch& batch = *m_batch;
    if (batch.texture.get() != texture || batch.blend != blend) {
        flush();
        batch.texture = texture;
        batch.blend = blend;
    }
    const auto toSDLVertex = [this](const Vertex& v) {
        const Vec2 p = toPixels(v.position);
        return SDL_Vertex{{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.texCoord.x, v.texCoord.y}};
    };
    const size_t whole = indexCount - indexCount % 3;
    if (!m_clipStack.empty()) {
        // Clipped geometry is cut on the CPU and sent as separate triangles.
        for (size_t i = 0; i < whole; i += 3) {
            const SDL_Vertex triangle[3] = {toSDLVertex(vertices[indices[i]]), toSDLVertex(vertices[indices[i + 1]]),
                                            toSDLVertex(vertices[indices[i + 2]])};
            const size_t before = batch.vertices.size();
            appendClippedTriangle(triangle, m_clipStack.back(), batch.vertices);
            for (size_t k = before; k < batch.vertices.size(); ++k) batch.indices.push_back(static_cast<int>(k));
        }
        return;
    }
    const int base = static_cast<int>(batch.vertices.size());
    for (size_t i = 0; i < vertexCount; ++i) batch.vertices.push_back(toSDLVertex(vertices[i]));
    size_t i = 0;
    for (; i + 6 <= whole; i += 6) appendQuadIndices(&indices[i], base, batch.indices);
    for (; i < whole; ++i) batch.indices.push_back(base + indices[i]);
}

void Renderer::appendQuadIndices(const uint16_t* six, int base, std::vector<int>& out)
{
    // SDL's software renderer copies an upright, one-coloured quad as a rectangle, several times
    // faster than two triangles, but only when its triangles share the edge from the top-left to
    // the bottom-right corner. Such a quad looks the same cut along either diagonal.
    std::vector<SDL_Vertex>& v = m_batch->vertices;
    int corners[4];
    int count = 0;
    for (int k = 0; k < 6; ++k) {
        const int index = base + six[k];
        if (std::find(corners, corners + count, index) != corners + count) continue;
        if (count == 4) {
            count = 5;
            break;
        }
        corners[count++] = index;
    }
    bool rectangle = count == 4;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (rectangle) {
        x0 = x1 = v[corners[0]].position.x;
        y0 = y1 = v[corners[0]].position.y;
        for (int index : corners) {
            x0 = std::min(x0, v[index].position.x);
            x1 = std::max(x1, v[index].position.x);
            y0 = std::min(y0, v[index].position.y);
            y1 = std::max(y1, v[index].position.y);
        }
        const SDL_Color& c = v[corners[0]].color;
        for (int index : corners) {
            const SDL_FPoint& p = v[index].position;
            const SDL_Color& d = v[index].color;
            rectangle = rectangle && (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1) &&
                        d.r == c.r && d.g == c.g && d.b == c.b && d.a == c.a;
        }
        rectangle = rectangle && x0 < x1 && y0 < y1;
        // The triangles must tile it: their shared edge is a diagonal.
        int shared[3];
        int sharedCount = 0;
        for (int k = 0; k < 3; ++k) {
            if (six[k] == six[3] || six[k] == six[4] || six[k] == six[5]) shared[sharedCount++] = base + six[k];
        }
        rectangle = rectangle && sharedCount == 2 && v[shared[0]].position.x != v[shared[1]].position.x &&
                    v[shared[0]].position.y != v[shared[1]].position.y;
    }
    if (!rectangle) {
        for (int k = 0; k < 6; ++k) out.push_back(base + six[k]);
        return;
    }
    int topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    for (int index : corners) {
        const SDL_FPoint& p = v[index].position;
        (p.y == y0 ? (p.x == x0 ? topLeft : topRight) : (p.x == x0 ? bottomLeft : bottomRight)) = index;
    }
    // It truncates the copy's position and its size separately, which opens a one-pixel seam
    // where neighbours meet between pixels (the pieces of a nine-slice on a scaled window): the
    // copy gets corners of its own on whole pixels, so shared edges land on the same one and
    // vertices that other triangles share stay where they were.
    const float left = std::round(x0), right = std::round(x1), top = std::round(y0), bottom = std::round(y1);
    if (left < right && top < bottom) {
        for (int* corner : {&topLeft, &topRight, &bottomRight, &bottomLeft}) {
            SDL_Vertex copy = v[*corner];
            copy.position.x = copy.position.x == x0 ? left : right;
            copy.position.y = copy.position.y == y0 ? top : bottom;
            v.push_back(copy);
            *corner = static_cast<int>(v.size()) - 1;
        }
    }
    // SDL turns a copy of less than one texel into a plain fill of the vertex colour: such quads
    // are cut along the other diagonal, which it leaves as triangles.
    const Texture2D& texture = *m_batch->texture;
    const bool wholeTexels =
        std::abs((v[bottomRight].tex_coord.x - v[topLeft].tex_coord.x) * texture.getPixelsWide()) >= 1.f &&
        std::abs((v[bottomRight].tex_coord.y - v[topLeft].tex_coord.y) * texture.getPixelsHigh()) >= 1.f;
    if (wholeTexels) out.insert(out.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
    else out.insert(out.end(), {topRight, bottomRight, bottomLeft, topRight, bottomLeft, topLeft});
}

void Renderer::flush()
{
    Batch& batch = *m_batch;
    SDL_Renderer* renderer = m_backend->getSDLRenderer();
    if (renderer && !batch.indices.empty()) {
        // A failed upload has been logged; the batch is dropped.
        if (SDL_Texture* texture = batch.texture->getSDLTexture(renderer, m_backend->getGeneration())) {
            SDL_SetTextureBlendMode(texture, toSDL(batch.blend));
            if (SDL_RenderGeometry(renderer, texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                                   batch.indices.data(), static_cast<int>(batch.indices.size())) != 0) {
                logWarning("Renderer: drawing failed: %s", SDL_GetError());
            } else {
                ++m_stats.drawCalls;
                m_stats.triangles += static_cast<int>(batch.indices.size() / 3);
            }
        }
    }
    batch.vertices.clear();
    batch.indices.clear();
}

Texture2D* Renderer::whitePixel()
{
    if (!m_white) {
        const uint8_t white[4] = {255, 255, 255, 255};
        m_white = Texture2D::createWithRGBA(white, 1, 1);
    }
    return m_white.get();
}

void Renderer::pushClipRect(const Rect& designRect)
{
    Rect pixels = designToPixels(designRect);
    if (!m_clipStack.empty()) pixels = pixels.intersection(m_clipStack.back());
    m_clipStack.push_back(pixels);
    m_clippedAway = pixels.size.width <= 0 || pixels.size.height <= 0;
}

void Renderer::popClipRect()
{
    if (m_clipStack.empty()) {
        logWarning("Renderer: clip popped that was never pushed");
        return;
    }
    m_clipStack.pop_back();
    m_clippedAway = !m_clipStack.empty() && (m_clipStack.back().size.width <= 0 || m_clipStack.back().size.height <= 0);
}

void Renderer::beginFrame()
{
    updateOutputScale();
    m_stats = {};
    m_inFrame = true;
    m_clipStack.clear();
    m_clippedAway = false;
    SDL_Renderer* renderer = m_backend->getSDLRenderer();
    if (!renderer) return;
    SDL_SetRenderDrawColor(renderer, m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    SDL_RenderClear(renderer);
}

void Renderer::endFrame()
{
    flush();
    if (!m_clipStack.empty()) {
        logWarning("Renderer: %zu clip rectangles left pushed at the end of the frame", m_clipStack.size());
        m_clipStack.clear();
        m_clippedAway = false;
    }
    if (!m_screenshots.empty()) takeScreenshots();
    m_backend->present();
    m_inFrame = false;
    m_frameRequested = false;
    m_lastStats = m_stats;
}

void Renderer::requestScreenshot(const std::string& path, std::function<void(bool)> done)
{
    if (!m_backend->getSDLRenderer()) {
        logWarning("Renderer: no screenshot without drawing (%s)", path.c_str());
        if (done) done(false);
        return;
    }
    m_screenshots.push_back({path, std::move(done)});
}

void Renderer::takeScreenshots()
{
    SDL_Renderer* renderer = m_backend->getSDLRenderer();
    if (!m_backend->getFrameSurface()) {
        // A window's pixels are only defined until it presents: copy them now.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        m_lastFrame.assign(static_cast<size_t>(w) * h * 4, 0);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_lastFrame.data(), w * 4) == 0) {
            // A window is opaque whatever its framebuffer keeps in the alpha bytes.
            for (size_t i = 3; i < m_lastFrame.size(); i += 4) m_lastFrame[i] = 255;
            m_lastFrameWidth = w;
            m_lastFrameHeight = h;
        } else {
            logWarning("Renderer: cannot read the frame: %s", SDL_GetError());
            m_lastFrame.clear();
        }
    }
    std::vector<Screenshot> pending;
    pending.swap(m_screenshots);
    for (Screenshot& shot : pending) {
        const bool written = saveScreenshot(shot.path);
        if (shot.done) shot.done(written);
    }
}

bool Renderer::saveScreenshot(const std::string& path)
{
    SDL_Surface* surface = m_backend->getFrameSurface();
    SDL_Surface* wrapped = nullptr;
    if (!surface && !m_lastFrame.empty()) {
        wrapped = SDL_CreateRGBSurfaceWithFormatFrom(m_lastFrame.data(), m_lastFrameWidth, m_lastFrameHeight,
                                                     32, m_lastFrameWidth * 4, SDL_PIXELFORMAT_RGBA32);
        surface = wrapped;
    }
    if (!surface) {
        logWarning("Renderer: no drawn frame to save as %s", path.c_str());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) logWarning("Renderer: cannot write %s: %s", path.c_str(), IMG_GetError());
    if (wrapped) SDL_FreeSurface(wrapped);
    return saved;
}

Color4B Renderer::readPixel(int x, int y) const
{
    if (const SDL_Surface* surface = m_backend->getFrameSurface()) return pixelOf(surface, x, y);
    if (m_lastFrame.empty() || x < 0 || y < 0 || x >= m_lastFrameWidth || y >= m_lastFrameHeight) return {0, 0, 0, 0};
    const uint8_t* p = &m_lastFrame[(static_cast<size_t>(y) * m_lastFrameWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace engine
