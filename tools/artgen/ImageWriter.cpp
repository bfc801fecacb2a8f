// PNG and JPEG encoding, the content encoding of the game, and change-aware writes.
#include "tools/artgen/ImageWriter.h"

#include "game/storage/EncodingKeys.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace artgen {

namespace {

// Cairo hands over the PNG in pieces, so this may run many times for one picture. The closure is
// the Bytes object of encodePng, and each piece is copied because cairo owns the buffer.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Bytes encodePng(cairo_surface_t* surface)
{
    Bytes out;
    cairo_surface_write_to_png_stream(surface, appendBytes, &out);
    return out;
}

Bytes encodeJpeg(cairo_surface_t* surface, int quality)
{
    // Pending drawing has to reach the pixel memory before it is read directly below.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!rgb) return {};
    for (int y = 0; y < h; ++y) {
        // Rows are found through each surface's own stride or pitch, since both may pad them. A
        // pixel is one native 32-bit word with red in bits 16 to 23, so 0xff336699 is written as
        // 33 66 99.
        const auto* in = reinterpret_cast<const uint32_t*>(src + y * stride);
        auto* row = static_cast<unsigned char*>(rgb->pixels) + y * rgb->pitch;
        for (int x = 0; x < w; ++x) {
            // Backgrounds are opaque, so premultiplied and straight colours agree.
            row[3 * x] = (in[x] >> 16) & 0xff;
            row[3 * x + 1] = (in[x] >> 8) & 0xff;
            row[3 * x + 2] = in[x] & 0xff;
        }
    }
    // The memory stream cannot grow, so room for the raw pixels plus 64 KiB is set aside first:
    // 100 by 100 pixels give 95536 bytes.
    Bytes out(static_cast<size_t>(w) * h * 3 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    const int rc = IMG_SaveJPG_RW(rgb, rw, 0, quality);
    // The write position is the encoded length and has to be read before the stream is closed.
    const Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(rgb);
    if (rc != 0 || size <= 0) return {};
    out.resize(static_cast<size_t>(size));
    return out;
}

Bytes encodeForGame(const Bytes& plain)
{
    Bytes out(plain);
    const auto key = static_cast<unsigned char>(melodrift::kImageDecodeKey & 0xff);
    for (auto& b : out) b ^= key;
    // The trailer goes on after the XOR, so it stays readable as it is; strlen leaves out its
    // closing zero byte.
    out.insert(out.end(), melodrift::kImageTrailer, melodrift::kImageTrailer + std::strlen(melodrift::kImageTrailer));
    return out;
}

bool writeIfChanged(const std::string& path, const Bytes& bytes)
{
    {
        // This scope closes the old file before the rename below replaces it.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return true;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Writing beside the target and renaming at the end keeps the old file whole if opening or
    // writing fails.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

bool writeIfChanged(const std::string& path, const std::string& text) { return writeIfChanged(path, Bytes(text.begin(), text.end())); }

} // namespace artgen
