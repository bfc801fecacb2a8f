// Small images made in tests: PNG and JPG files written with SDL_image from a pixel function.
#pragma once

#include "engine/base/Color.h"

#include <functional>
#include <string>

namespace tests {

using PixelFunc = std::function<engine::Color4B(int x, int y)>;

// True when the file was written; a name ending in ".jpg" is written as JPEG.
bool writeImage(const std::string& path, int w, int h, const PixelFunc& pixel);

} // namespace tests
