// The two content encodings: the decode hook for trailer-marked images, and base64 with the
// program's own alphabet for encoded charts.
#pragma once

#include <cstddef>
#include <string>

namespace melodrift {

// Strips the 12-byte trailer and XORs the rest with the key's low byte; files without the
// trailer are left alone. The name is not used.
void DataDecodeFunc(const std::string& name, unsigned char* bytes, std::size_t* count, int key);
// Installs the hook on the engine's file reader for "png" and "jpg".
void installDataDecodeHook();
// Decodes up to the first character outside the alphabet (or the first "=").
std::string himiParseData(const std::string& text);

} // namespace melodrift
