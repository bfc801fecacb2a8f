// An image held in memory as 32-bit RGBA pixels, uploaded lazily to whichever SDL renderer is
// drawing, so textures outlive a change of rendering backend.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"

#include <cstdint>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture2D : public Ref {
public:
    ~Texture2D() override;

    // Autoreleased; null (and one log line) when the bytes are not a PNG or JPG.
    static Texture2D* createWithImageData(const Data& bytes, const std::string& nameForLog);
    // Pixels are w * h * 4 bytes, RGBA in memory order, not premultiplied; they are copied.
    static Texture2D* createWithRGBA(const uint8_t* pixels, int w, int h);

    int getPixelsWide() const;
    int getPixelsHigh() const;
    Size getContentSize() const;

    // RGBA of one pixel, origin top-left; for checks of generated images.
    Color4B getPixel(int x, int y) const;
    // The texture for that renderer, created or re-created on first use with it; generation
    // tells renderers apart when one is destroyed and another gets the same address.
    SDL_Texture* getSDLTexture(SDL_Renderer* renderer, uint64_t generation);

private:
    explicit Texture2D(SDL_Surface* surface);
    void dropSDLTexture();

    SDL_Surface* m_surface = nullptr;
    SDL_Texture* m_texture = nullptr;
    uint64_t m_textureGeneration = 0;
};

} // namespace engine
