// Batches triangles until the texture or the blend mode changes, then hands them to SDL in one
// call; design coordinates become output pixels on the way in, clips are applied as they come.
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/DrawCapture.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TriangleClip.h"
#include "engine/render/UprightQuad.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Triangles waiting to share one SDL_RenderGeometry call. useBatch fixes the texture, blend and
// upload scale, takeVertices fills incoming and placed, appendQuad and appendTriangles move the
// result into vertices and indices, and flush hands those over and empties them. incoming and
// placed serve one drawTriangles call; vertices and indices pile up across calls until a flush.
struct Renderer::Batch {
    RefPtr<Texture2D> texture;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int quads = 0;           // of them handed over as rectangle copies
    float uploadScale = 1.f; // upload pixels per picture pixel
    Size texels;             // of the upload
    // The draw being taken in: its vertices in output pixels, and where each went in the batch.
    std::vector<SDL_Vertex> incoming;
    std::vector<int> placed;
};

namespace {

// A picture without a see-through pixel drawn at full opacity hides what is under it: a plain
// copy, which SDL's software renderer does several times faster than blending, pixel for pixel
// the same.
SDL_BlendMode toSDL(BlendMode blend, const Texture2D& texture, const Vertex* vertices, size_t count)
{
    // Additive is settled before opacity: an opaque picture drawn additively must still add to
    // what is below, so it must not reach the copy case.
    if (blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    if (!texture.isOpaque()) return SDL_BLENDMODE_BLEND;
    // One vertex at alpha 254 is enough to need blending, since its alpha spreads across the
    // triangles that use it.
    for (size_t i = 0; i < count; ++i)
        if (vertices[i].color.a != 255) return SDL_BLENDMODE_BLEND;
    return SDL_BLENDMODE_NONE;
}

Color4B pixelOf(const SDL_Surface* surface, int x, int y)
{
    // Rows are stepped by pitch, which is in bytes and may exceed the width times the pixel size.
    // The memcpy takes four bytes, so the surface must hold 32-bit pixels.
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

// Starts on the "none" backend because flush, the getters and the frame methods call m_backend
// without a null check, even before start has run.
Renderer::Renderer() : m_backend(RenderBackend::create("none", {}, {})), m_batch(std::make_unique<Batch>()) {}

// Defined here, where Batch and RenderBackend are complete types; the unique_ptr members could not
// delete them from the header.
Renderer::~Renderer() = default;

bool Renderer::start(const std::string& backend, Size framePixels, const std::string& windowTitle)
{
    // Waiting triangles are dropped, not flushed: they were meant for a frame of the backend about
    // to go.
    m_batch->texture.reset();
    m_batch->vertices.clear();
    m_batch->indices.clear();
    m_batch->quads = 0;
    m_clipStack.clear();
    m_lastFrame.clear();
    // Screenshots asked of the old backend will never be drawn.
    std::vector<Screenshot> orphans;
    // Swapped out before the callbacks run, so a callback that asks for another screenshot adds to
    // m_screenshots and not to the list being walked.
    orphans.swap(m_screenshots);
    for (Screenshot& shot : orphans) {
        if (shot.done) shot.done(false);
    }
    // The old backend goes before the new one is made. With the assignment alone, create would run
    // while the old backend still held its renderer.
    m_backend.reset();
    m_backend = RenderBackend::create(backend, framePixels, windowTitle);
    const bool started = m_backend != nullptr;
    if (!started) m_backend = RenderBackend::create("none", framePixels, windowTitle);
    // The frame is taken to be as large as the output, so updateOutputScale below yields 1 on both
    // axes until setDesignMapping gives the real frame size.
    m_framePixels = m_backend->getOutputSize();
    SDL_RendererInfo info{};
    // Stays false without a renderer or when the query fails; uploadScaleOf then answers 1.
    m_software = m_backend->getSDLRenderer() && SDL_GetRendererInfo(m_backend->getSDLRenderer(), &info) == 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_scale = 1.f;
    m_originPixels = {};
    // Zero makes followDensity take the first density at once instead of waiting for it to settle.
    m_uploadDensity = 0.f;
    m_rescaleSettleFrames = m_backend->getName() == "window" ? kWindowRescaleFrames : 0;
    updateOutputScale();
    return started;
}

// Goes through start, so waiting screenshots are told false and the "none" backend is left in
// place for later calls.
void Renderer::shutdown() { start("none", m_framePixels, {}); }

SDL_Renderer* Renderer::getSDLRenderer() const { return m_backend->getSDLRenderer(); }

const std::string& Renderer::getBackendName() const { return m_backend->getName(); }

SDL_Window* Renderer::getWindow() const { return m_backend->getWindow(); }

Size Renderer::getOutputSize() const { return m_backend->getOutputSize(); }

void Renderer::resizeFrame(Size framePixels)
{
    // Batched vertices are already in output pixels of the old size, so they must be drawn before
    // the size changes.
    flush();
    m_backend->resize(framePixels);
    updateOutputScale();
}

void Renderer::updateOutputScale()
{
    // The window's drawable may be larger than its frame (high-density screens).
    const Size out = m_backend->getOutputSize();
    // A frame 800 wide on a drawable 1600 wide gives 2. An empty frame gives 1 instead of a
    // division by zero.
    m_outputScale = {m_framePixels.width > 0 ? out.width / m_framePixels.width : 1.f,
                     m_framePixels.height > 0 ? out.height / m_framePixels.height : 1.f};
    followDensity();
}

// Takes the density at once when none is set, no wait is configured or nothing changed; otherwise
// starts a wait that endFrame counts down. With a wait of 15, going from 1 to 2 keeps uploads at 1
// and sets the count to 15. Calling again at 2, as beginFrame does through updateOutputScale, lets
// the count run on; a move to 2.5 restarts it, and a return to 1 cancels it.
void Renderer::followDensity()
{
    const float now = density();
    if (m_uploadDensity <= 0.f || m_rescaleSettleFrames <= 0 || now == m_uploadDensity) {
        m_uploadDensity = now;
        m_framesUntilSettled = 0;
        return;
    }
    // Every step of a live resize starts the wait again.
    if (m_framesUntilSettled == 0 || now != m_pendingDensity) {
        m_pendingDensity = now;
        m_framesUntilSettled = m_rescaleSettleFrames;
    }
}

void Renderer::settleDensity()
{
    if (m_framesUntilSettled == 0) return;
    m_uploadDensity = m_pendingDensity;
    m_framesUntilSettled = 0;
}

void Renderer::setDesignMapping(Size framePixels, Size, float scale, Vec2 originPixels)
{
    // Flushed under the old mapping, since the batch was converted and its upload scale chosen
    // with it.
    flush();
    m_framePixels = framePixels;
    m_scale = scale;
    m_originPixels = originPixels;
    updateOutputScale();
}

// Maps design units to frame pixels, then to output pixels, turning y over on the way. With a
// frame 600 high, scale 2, origin 0 and output scale 1, design y 100 becomes 200 from the bottom
// and 400 from the top.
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
    // The turned y axis swaps top and bottom, so the corners are sorted again. In a 600-high frame
    // at scale 2, a rect at (10, 100) sized 50 by 40 has corners (20, 400) and (120, 320), giving
    // origin (20, 320) and size 100 by 80.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Renderer::isDrawingEnabled() const
{
    if (!m_backend->getSDLRenderer()) return false;
    return m_drawingEnabled || m_frameRequested || !m_screenshots.empty();
}

void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                             size_t indexCount, BlendMode blend)
{
    if (!m_backend->getSDLRenderer() || m_clippedAway || vertexCount == 0 || indexCount < 3) return;
    if (!m_inFrame) {
        if (!m_warnedOutsideFrame) logWarning("Renderer: triangles drawn outside a frame are dropped");
        m_warnedOutsideFrame = true;
        return;
    }
    // Checked before the batch is touched: one bad index drops the whole call, and the later steps
    // look up incoming and placed with no check of their own.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logWarning("Renderer: index %u out of %zu vertices, triangles dropped", static_cast<unsigned>(indices[i]),
                       vertexCount);
            return;
        }
    }
    // Plain colour goes through a white pixel: SDL's software renderer ignores the blend mode of
    // untextured geometry, and every backend then blends the same way.
    Texture2D* drawn = texture ? texture : whitePixel();
    // Must come before anything is appended: it may flush, which empties the vertices that placed
    // counts into.
    useBatch(drawn, toSDL(blend, *drawn, vertices, vertexCount));
    takeVertices(vertices, vertexCount);
    const Rect* clip = m_clipStack.empty() ? nullptr : &m_clipStack.back();
    // Leftover indices that make no full triangle are ignored: 11 indices give 9, of which the
    // first six are tried as a quad and the last three go as a triangle. Quads are looked for only
    // at multiples of six.
    const size_t whole = indexCount - indexCount % 3;
    size_t i = 0;
    for (; i + 6 <= whole; i += 6) {
        UprightQuad quad;
        if (findUprightQuad(m_batch->incoming.data(), &indices[i], quad)) appendQuad(quad, clip);
        else appendTriangles(&indices[i], 6, clip);
    }
    appendTriangles(&indices[i], whole - i, clip);
}

void Renderer::useBatch(Texture2D* texture, SDL_BlendMode blend)
{
    Batch& batch = *m_batch;
    if (batch.texture.get() == texture && batch.blend == blend) return;
    // Flush still needs the old texture, blend and scale, and it resets the texture, so the new
    // values are set after it.
    flush();
    batch.texture = texture;
    batch.blend = blend;
    batch.uploadScale = uploadScaleOf(*texture);
    batch.texels = Texture2D::uploadSize(texture->getContentSize(), batch.uploadScale);
}

// Asks for the same scale useBatch will pick, provided m_uploadDensity does not change in between.
void Renderer::upload(Texture2D* texture)
{
    SDL_Renderer* renderer = m_backend ? m_backend->getSDLRenderer() : nullptr;
    if (texture && renderer) texture->getSDLTexture(renderer, m_backend->getGeneration(), uploadScaleOf(*texture));
}

float Renderer::uploadScaleOf(const Texture2D& texture) const
{
    // SDL's software renderer copies a picture one texel a pixel several times faster than
    // scaled: pictures go up at the screen's density. A GPU scales for nothing.
    if (!m_software) return 1.f;
    // At a density of 1.5, a picture with 2 pixels per point goes up at 0.75 of its size.
    return m_uploadDensity / texture.getPixelsPerPoint();
}

void Renderer::takeVertices(const Vertex* vertices, size_t count)
{
    Batch& batch = *m_batch;
    batch.incoming.clear();
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = toPixels(v.position);
        batch.incoming.push_back({{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.texCoord.x, v.texCoord.y}});
    }
    // -1 marks a vertex not yet in the batch. It is reset for each draw, so vertices are shared
    // within one call but not between calls.
    batch.placed.assign(count, -1);
}

void Renderer::appendQuad(UprightQuad& quad, const Rect* clip)
{
    Batch& batch = *m_batch;
    const Size texels = batch.texels;
    // Snapping comes first, then the clip, and only the quad that remains is tested for copying.
    // One that fails the test is still drawn, but does not count in the quads statistic.
    snapToWholePixels(quad);
    if (clip && !clipUprightQuad(quad, *clip, texels)) return;
    if (!isCopyable(quad, texels)) {
        appendUprightQuadAsTriangles(quad, batch.vertices, batch.indices);
        return;
    }
    appendUprightQuad(quad, texels, batch.vertices, batch.indices);
    ++batch.quads;
}

void Renderer::appendTriangles(const uint16_t* indices, size_t count, const Rect* clip)
{
    Batch& batch = *m_batch;
    if (clip) {
        // Cut on the CPU and sent as separate triangles.
        for (size_t i = 0; i + 3 <= count; i += 3) {
            const SDL_Vertex triangle[3] = {batch.incoming[indices[i]], batch.incoming[indices[i + 1]],
                                            batch.incoming[indices[i + 2]]};
            // The cut may add no vertices or several triangles' worth, so the new indices are
            // counted from the size before it.
            const size_t before = batch.vertices.size();
            appendClippedTriangle(triangle, *clip, batch.vertices);
            for (size_t k = before; k < batch.vertices.size(); ++k) batch.indices.push_back(static_cast<int>(k));
        }
        return;
    }
    // Vertices shared between triangles go over once; a triangle too big for SDL's software
    // rasteriser (a turned picture the size of the wheel) goes in pieces of its own.
    for (size_t i = 0; i + 3 <= count; i += 3) {
        // These refer into incoming, so growing batch.vertices below cannot leave them dangling.
        const SDL_Vertex& a = batch.incoming[indices[i]];
        const SDL_Vertex& b = batch.incoming[indices[i + 1]];
        const SDL_Vertex& c = batch.incoming[indices[i + 2]];
        if (!isWithinReach(a, b, c)) {
            const size_t before = batch.vertices.size();
            appendTriangleWithinReach(a, b, c, batch.vertices);
            for (size_t k = before; k < batch.vertices.size(); ++k) batch.indices.push_back(static_cast<int>(k));
            continue;
        }
        for (size_t k = i; k < i + 3; ++k) {
            // With 10 vertices already batched, indices 0 1 2 and 2 1 3 add four vertices and the
            // indices 10 11 12 12 11 13.
            int& placed = batch.placed[indices[k]];
            if (placed < 0) {
                placed = static_cast<int>(batch.vertices.size());
                batch.vertices.push_back(batch.incoming[indices[k]]);
            }
            batch.indices.push_back(placed);
        }
    }
}

// Ends with an empty batch whether or not drawing worked, so failed triangles are not tried again.
// Statistics count only calls that SDL accepted.
void Renderer::flush()
{
    Batch& batch = *m_batch;
    SDL_Renderer* renderer = m_backend->getSDLRenderer();
    if (renderer && !batch.indices.empty()) {
        // A failed upload has been logged; the batch is dropped.
        if (SDL_Texture* texture = batch.texture->getSDLTexture(renderer, m_backend->getGeneration(), batch.uploadScale)) {
            SDL_SetTextureBlendMode(texture, batch.blend);
            // Copied before the draw, so a call that SDL then refuses is captured as well.
            if (m_capture) m_capture->push_back({batch.texture, texture, batch.blend, batch.vertices, batch.indices});
            if (SDL_RenderGeometry(renderer, texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                                   batch.indices.data(), static_cast<int>(batch.indices.size())) != 0) {
                logWarning("Renderer: drawing failed: %s", SDL_GetError());
            } else {
                ++m_stats.drawCalls;
                m_stats.triangles += static_cast<int>(batch.indices.size() / 3);
                m_stats.quads += batch.quads;
            }
        }
    }
    batch.vertices.clear();
    batch.indices.clear();
    batch.quads = 0;
    // The next draw picks its upload scale anew: the mapping may change between batches.
    batch.texture.reset();
}

Texture2D* Renderer::whitePixel()
{
    // Made on first use and kept across backends; flush passes the current generation when it asks
    // for the upload.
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
    // An empty intersection is pushed too, so that each push still has its pop; m_clippedAway lets
    // drawTriangles leave early meanwhile.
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
    // The top entry alone decides, as it already includes the limits of those below.
    m_clippedAway = !m_clipStack.empty() && (m_clipStack.back().size.width <= 0 || m_clipStack.back().size.height <= 0);
}

void Renderer::beginFrame()
{
    // Run every frame, so a changed output size is noticed even if nobody called resizeFrame.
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
    // The order matters: the last batch must be drawn before screenshots read the frame, and a
    // window must be read before it presents.
    flush();
    if (!m_clipStack.empty()) {
        logWarning("Renderer: %zu clip rectangles left pushed at the end of the frame", m_clipStack.size());
        m_clipStack.clear();
        m_clippedAway = false;
    }
    if (!m_screenshots.empty()) takeScreenshots();
    m_backend->present();
    // Counts only frames that reach this point; with a count of 15, the fifteenth switches uploads
    // to the new density.
    if (m_framesUntilSettled > 0 && --m_framesUntilSettled == 0) m_uploadDensity = m_pendingDensity;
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
    // A screenshot shows the frame as it looks once settled.
    settleDensity();
    // A waiting entry also makes isDrawingEnabled true, so the frame gets drawn even with drawing
    // off.
    m_screenshots.push_back({path, std::move(done)});
}

void Renderer::takeScreenshots()
{
    SDL_Renderer* renderer = m_backend->getSDLRenderer();
    if (!m_backend->getFrameSurface()) {
        // A window's pixels are only defined until it presents: copy them now.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        // Widened before multiplying, so a large frame does not overflow int.
        m_lastFrame.assign(static_cast<size_t>(w) * h * 4, 0);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_lastFrame.data(), w * 4) == 0) {
            // A window is opaque whatever its framebuffer keeps in the alpha bytes.
            for (size_t i = 3; i < m_lastFrame.size(); i += 4) m_lastFrame[i] = 255;
            m_lastFrameWidth = w;
            m_lastFrameHeight = h;
        } else {
            logWarning("Renderer: cannot read the frame: %s", SDL_GetError());
            // Emptied so that saveScreenshot reports failure instead of writing a blank picture.
            m_lastFrame.clear();
        }
    }
    std::vector<Screenshot> pending;
    // Requests made by a callback land in the emptied list and wait for a later frame.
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
        // The surface borrows the memory of m_lastFrame, which must not change until it is freed.
        // Freeing it leaves the pixels alone; the backend's own frame surface is not freed here.
        wrapped = SDL_CreateRGBSurfaceWithFormatFrom(m_lastFrame.data(), m_lastFrameWidth, m_lastFrameHeight, 32,
                                                     m_lastFrameWidth * 4, SDL_PIXELFORMAT_RGBA32);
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
    // Four bytes a pixel, rows without padding: in a frame 100 wide, (3, 2) starts at byte 812.
    const uint8_t* p = &m_lastFrame[(static_cast<size_t>(y) * m_lastFrameWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace engine
