// An image as 32-bit RGBA pixels, uploaded lazily to whichever SDL renderer is drawing, so
// textures outlive a change of rendering backend. A picture that can be made again (decoded
// from its file, text rendered anew) lets its pixels go once uploaded: it is held once, by the
// renderer.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture2D : public Ref {
public:
    // The same picture made again (a file decoded, a text rendered), autoreleased; null when
    // that is no longer possible.
    using Source = std::function<Texture2D*()>;

    ~Texture2D() override;

    // Autoreleased; null (and one log line) when the bytes are not a PNG or JPG.
    static Texture2D* createWithImageData(const Data& bytes, const std::string& nameForLog);
    // Pixels are w * h * 4 bytes, RGBA in memory order, not premultiplied; they are copied.
    static Texture2D* createWithRGBA(const uint8_t* pixels, int w, int h);

    // Where the picture can be made again: from then on the pixels are let go after each
    // upload and made again when another upload or getPixel needs them.
    void setSource(Source source);
    // Picture pixels per design point: 1 for pictures, the screen's density for text rendered
    // to fit it. The renderer scales uploads by its own density over this.
    void setPixelsPerPoint(float pixels) { m_pixelsPerPoint = pixels; }
    float getPixelsPerPoint() const { return m_pixelsPerPoint; }

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    // No pixel of the picture lets anything under it show through.
    bool isOpaque() const { return m_opaque; }
    // Whether the decoded pixels are in memory besides an upload.
    bool holdsPixels() const { return m_surface != nullptr; }

    // RGBA of one pixel, origin top-left; for checks of generated images.
    Color4B getPixel(int x, int y) const;
    // The size of an upload at that scale (upload pixels per picture pixel).
    static Size uploadSize(Size pixels, float scale);
    // The texture for that renderer at that scale, created or re-created on first use with
    // them; generation tells renderers apart when one is destroyed and another gets the same
    // address.
    SDL_Texture* getSDLTexture(SDL_Renderer* renderer, uint64_t generation, float scale = 1.f);

private:
    explicit Texture2D(SDL_Surface* surface);
    void dropSDLTexture();
    // The pixels, made again from the source when they were let go; null (logged) if gone.
    SDL_Surface* pixelsOrMadeAgain() const;

    SDL_Surface* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    Source m_source;
    float m_pixelsPerPoint = 1.f;
    bool m_opaque = false;
    SDL_Texture* m_texture = nullptr;
    uint64_t m_textureGeneration = 0;
    float m_textureScale = 1.f;
};

} // namespace engine
