// Decoding with SDL_image into one fixed pixel layout, lazy uploads per renderer and scale, and
// pixels let go once they can be made again.
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// Scales within this of 1 upload the picture as it is.
constexpr float kSameScale = 1e-3f;

// Checks the header, decodes with the matching decoder and converts to RGBA32, whose bytes lie as
// R, G, B, A in memory; everyPixelOpaque and getPixel count on that order. The caller owns the
// surface returned; null means the reason has been logged.
SDL_Surface* decodeRGBA(const Data& bytes, const std::string& nameForLog)
{
    if (bytes.empty()) {
        logWarning("Texture: %s is empty or missing", nameForLog.c_str());
        return nullptr;
    }
    // Only the kinds the game ships, each by its own decoder, and no side beyond any screen's.
    const ImageHeader header = readImageHeader(bytes.data(), bytes.size());
    // The header alone decides, so an oversized picture is refused before its pixels are decoded.
    if (header.kind == ImageKind::Unknown || header.width > kLargestImageSide || header.height > kLargestImageSide) {
        logWarning("Texture: %s is not a PNG or JPEG picture of a sensible size", nameForLog.c_str());
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, also when decoding fails. The stream reads bytes in
    // place, so they must last until here.
    SDL_Surface* decoded = stream ? IMG_LoadTyped_RW(stream, 1, header.kind == ImageKind::Png ? "PNG" : "JPG") : nullptr;
    if (!decoded) {
        logWarning("Texture: cannot decode %s: %s", nameForLog.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) logWarning("Texture: cannot convert %s: %s", nameForLog.c_str(), SDL_GetError());
    return rgba;
}

bool everyPixelOpaque(const SDL_Surface* rgba)
{
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are pitch bytes apart, which can be more than w * 4.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

} // namespace

// Takes over the surface, which must not be null. Opacity is worked out now because the pixels may
// be let go later.
Texture2D::Texture2D(SDL_Surface* surface)
    : m_surface(surface), m_width(surface->w), m_height(surface->h), m_opaque(everyPixelOpaque(surface))
{
}

Texture2D::~Texture2D()
{
    dropSDLTexture();
    if (m_surface) SDL_FreeSurface(m_surface);
}

void Texture2D::dropSDLTexture()
{
    // A texture of a renderer that is gone was freed with it.
    if (m_texture && m_textureGeneration == RenderBackend::liveGeneration()) SDL_DestroyTexture(m_texture);
    // Forgotten even when not destroyed here, so a pointer from a renderer that is gone is not
    // handed out or freed later.
    m_texture = nullptr;
    m_textureGeneration = 0;
}

Texture2D* Texture2D::createWithImageData(const Data& bytes, const std::string& nameForLog)
{
    SDL_Surface* rgba = decodeRGBA(bytes, nameForLog);
    if (!rgba) return nullptr;
    auto* texture = new Texture2D(rgba);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithRGBA(const uint8_t* pixels, int w, int h)
{
    if (!pixels || w <= 0 || h <= 0) {
        logWarning("Texture: no pixels for a %dx%d image", w, h);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logWarning("Texture: cannot hold a %dx%d image: %s", w, h, SDL_GetError());
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        // Row by row, since the source is tightly packed and the surface's rows may be padded.
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, pixels + static_cast<size_t>(y) * w * 4,
                    static_cast<size_t>(w) * 4);
    }
    auto* texture = new Texture2D(surface);
    texture->autorelease();
    return texture;
}

void Texture2D::setSource(Source source)
{
    m_source = std::move(source);
    // Already uploaded: the upload holds the picture now.
    if (m_source && m_texture && m_surface) SDL_FreeSurface(std::exchange(m_surface, nullptr));
}

// Gives the kept pixels or a fresh surface from the source. A result other than m_surface belongs
// to the caller, who must free it, as getPixel and getSDLTexture do.
SDL_Surface* Texture2D::pixelsOrMadeAgain() const
{
    if (m_surface) return m_surface;
    if (!m_source) return nullptr;
    Texture2D* again = m_source();
    if (!again || !again->m_surface) {
        logWarning("Texture: a %dx%d picture cannot be made again; not drawn", m_width, m_height);
        return nullptr;
    }
    // The size is fixed at construction and getPixel checks its range against it, so a picture
    // that comes back in another size cannot stand in.
    if (again->m_width != m_width || again->m_height != m_height) {
        logWarning("Texture: a %dx%d picture came back %dx%d; not drawn", m_width, m_height, again->m_width, again->m_height);
        return nullptr;
    }
    // Taken out of the temporary texture, whose destructor would otherwise free the surface being
    // returned.
    return std::exchange(again->m_surface, nullptr);
}

Color4B Texture2D::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    SDL_Surface* pixels = pixelsOrMadeAgain();
    if (!pixels) return {0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
    const Color4B c{p[0], p[1], p[2], p[3]};
    // Freed only after the colour was copied, as p points into it. Without kept pixels, each call
    // makes the whole picture again.
    if (pixels != m_surface) SDL_FreeSurface(pixels);
    return c;
}

Size Texture2D::uploadSize(Size pixels, float scale)
{
    if (std::abs(scale - 1.f) < kSameScale) return pixels;
    // At least one pixel a side: 101x3 at 0.1 gives 10.1 and 0.3, which round to 10 and 0, so the
    // upload is 10x1.
    return {std::max(1.f, std::round(pixels.width * scale)), std::max(1.f, std::round(pixels.height * scale))};
}

SDL_Texture* Texture2D::getSDLTexture(SDL_Renderer* renderer, uint64_t generation, float scale)
{
    if (std::abs(scale - 1.f) < kSameScale) scale = 1.f;
    // One upload is kept at a time, so asking for two scales in turn uploads anew each time.
    if (m_texture && m_textureGeneration == generation && m_textureScale == scale) return m_texture;
    dropSDLTexture();
    SDL_Surface* pixels = pixelsOrMadeAgain();
    if (!pixels) return nullptr;
    SDL_Surface* upload = pixels;
    if (scale != 1.f) {
        // Copies then go one texel a pixel, which SDL's software renderer does several times
        // faster than scaled ones.
        const Size size = uploadSize(getContentSize(), scale);
        upload = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.width), static_cast<int>(size.height), 32,
                                                SDL_PIXELFORMAT_RGBA32);
        if (upload && SDL_SoftStretchLinear(pixels, nullptr, upload, nullptr) != 0) {
            SDL_FreeSurface(upload);
            upload = nullptr;
        }
        if (!upload) logWarning("Texture: cannot scale a %dx%d image: %s", m_width, m_height, SDL_GetError());
    }
    m_texture = upload ? SDL_CreateTextureFromSurface(renderer, upload) : nullptr;
    if (upload && upload != pixels) SDL_FreeSurface(upload);
    if (!m_texture) {
        logWarning("Texture: upload of a %dx%d image failed: %s", m_width, m_height, SDL_GetError());
    } else {
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
        m_textureGeneration = generation;
        m_textureScale = scale;
    }
    // Held by the upload from now on, when it can be made again.
    if (pixels != m_surface || (m_source && m_texture)) {
        // Pixels made again are freed in any case; the texture's own only after a successful
        // upload with a source set. m_surface is cleared so that nothing reads or frees it again.
        if (pixels == m_surface) m_surface = nullptr;
        SDL_FreeSurface(pixels);
    }
    return m_texture;
}

} // namespace engine
