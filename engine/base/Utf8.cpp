/*
 * Splits a byte string into code points by the length each lead byte declares, so that code i
 * spans the bytes from offsets[i] to offsets[i + 1].
 */
#include "engine/base/Utf8.h"

#include <algorithm>

namespace engine {

Utf8Text decodeUtf8(const std::string& text)
{
    Utf8Text out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps the lead byte's payload: 0xC3 has length 2, so & 0x1F leaves 3, and a
        // following 0xA9 makes 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.codes.push_back(code);
        out.offsets.push_back(i);
        i = std::min(text.size(), i + static_cast<size_t>(length));
    }
    out.offsets.push_back(text.size());
    return out;
}

} // namespace engine
