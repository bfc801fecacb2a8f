// What a picture's first bytes say it is, read before any decoder runs: the game's pictures are
// PNG or JPEG, and a header promising a picture larger than any screen is refused, so a broken
// or hostile file cannot make the decoder claim gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

enum class ImageKind { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageKind kind = ImageKind::Unknown;
    // 0 when the header does not say (cut short); the decoder then finds out.
    uint32_t width = 0;
    uint32_t height = 0;
};

// Larger sides are refused.
constexpr uint32_t kLargestImageSide = 16384;

ImageHeader readImageHeader(const uint8_t* bytes, size_t size);

} // namespace engine
