// Whole files as byte strings, for tests that set up or inspect what is on disk without going
// through the engine's search paths.
#pragma once

#include <filesystem>
#include <string>

namespace tests {

// Writes bytes to path, creating the folders on the way.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// "" for a missing file.
std::string readFile(const std::filesystem::path& path);

} // namespace tests
