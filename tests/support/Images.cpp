// Through SDL_image, the same library the engine decodes with.
#include "tests/support/Images.h"

#include <SDL.h>
#include <SDL_image.h>

namespace tests {

bool writeImage(const std::string& path, int w, int h, const PixelFunc& pixel)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which may be more than w * 4, so each row start is computed
        // from the pitch.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    // The match is case-sensitive and needs something before the extension; other names, ".jpeg"
    // included, are written as PNG.
    const bool jpg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    const int rc = jpg ? IMG_SaveJPG(surface, path.c_str(), 95) : IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return rc == 0;
}

} // namespace tests
