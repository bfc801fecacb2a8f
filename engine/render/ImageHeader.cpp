// PNG: the signature, then IHDR's width and height. JPEG: the start-of-image marker, then the
// segments up to the first start-of-frame, which holds the height and the width.
#include "engine/render/ImageHeader.h"

#include <cstring>

namespace engine {

namespace {

uint32_t big16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t big32(const uint8_t* p) { return big16(p) << 16 | big16(p + 2); }

// SOF0-SOF15 hold the frame size; C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// conditioning) share the range and do not.
bool isStartOfFrame(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

ImageHeader readImageHeader(const uint8_t* bytes, size_t size)
{
    ImageHeader header;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) {
        header.kind = ImageKind::Png;
        if (size >= 24 && std::memcmp(bytes + 12, "IHDR", 4) == 0) {
            header.width = big32(bytes + 16);
            header.height = big32(bytes + 20);
        }
        return header;
    }
    if (size < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) return header;
    header.kind = ImageKind::Jpeg;
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) return header;
        const uint8_t marker = bytes[at + 1];
        // Fill bytes and markers without a length.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            at += 2;
            continue;
        }
        const uint32_t length = big16(bytes + at + 2);
        if (isStartOfFrame(marker)) {
            if (at + 9 <= size) {
                header.height = big16(bytes + at + 5);
                header.width = big16(bytes + at + 7);
            }
            return header;
        }
        if (length < 2) return header;
        at += 2 + length;
    }
    return header;
}

} // namespace engine
