// Encodes a chart as the content tools ship it, but with coreutils: standard base64 on one line,
// then mapped onto the program's alphabet. Shows that the game's decoder is plain base64.
#pragma once

#include <string>

namespace tests {

bool encodeChartWithCoreutils(const std::string& plainPath, const std::string& encodedPath);

} // namespace tests
