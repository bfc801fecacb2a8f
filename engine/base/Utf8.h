// UTF-8 text as code points, each with the byte offset it starts at. Malformed bytes are taken
// as they come (a stray continuation byte stands for itself): labels show what they were given.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct Utf8Text {
    std::vector<char32_t> codes;
    // Byte offset of each code, and the text's length after the last.
    std::vector<size_t> offsets;
};

Utf8Text decodeUtf8(const std::string& text);

} // namespace engine
