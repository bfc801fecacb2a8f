// What every harness shares: a private folder that is the writable path and the first search
// path, the fuzzer's bytes written there under a name, and the end-of-frame release of what a
// loader made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Made once per process, with the screen size set, so loaders that measure rows can.
const std::string& folder();
// Writes the bytes to folder() + name and returns that full path.
std::string writeInput(const uint8_t* data, size_t size, const std::string& name);
// Releases what the loaders made and nobody kept, as the end of a frame does.
void endFrame();

} // namespace fuzz
