// Decoding with SDL_image into one fixed pixel layout, and lazy uploads per renderer.
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

Texture2D::Texture2D(SDL_Surface* surface) : m_surface(surface) {}

Texture2D::~Texture2D()
{
    dropSDLTexture();
    SDL_FreeSurface(m_surface);
}

void Texture2D::dropSDLTexture()
{
    // A texture of a renderer that is gone was freed with it.
    if (m_texture && m_textureGeneration == RenderBackend::liveGeneration()) SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
    m_textureGeneration = 0;
}

Texture2D* Texture2D::createWithImageData(const Data& bytes, const std::string& nameForLog)
{
    if (bytes.empty()) {
        logWarning("Texture: %s is empty or missing", nameForLog.c_str());
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        logWarning("Texture: cannot decode %s: %s", nameForLog.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        logWarning("Texture: cannot convert %s: %s", nameForLog.c_str(), SDL_GetError());
        return nullptr;
    }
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
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                    pixels + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
    }
    auto* texture = new Texture2D(surface);
    texture->autorelease();
    return texture;
}

int Texture2D::getPixelsWide() const
{
    return m_surface->w;
}

int Texture2D::getPixelsHigh() const
{
    return m_surface->h;
}

Size Texture2D::getContentSize() const
{
    return {static_cast<float>(m_surface->w), static_cast<float>(m_surface->h)};
}

Color4B Texture2D::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return {0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

SDL_Texture* Texture2D::getSDLTexture(SDL_Renderer* renderer, uint64_t generation)
{
    if (m_texture && m_textureGeneration == generation) return m_texture;
    dropSDLTexture();
    m_texture = SDL_CreateTextureFromSurface(renderer, m_surface);
    if (!m_texture) {
        logWarning("Texture: upload of a %dx%d image failed: %s", m_surface->w, m_surface->h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    m_textureGeneration = generation;
    return m_texture;
}

} // namespace engine
