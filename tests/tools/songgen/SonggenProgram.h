// Runs this build's songgen as the build runs it, quietly, for the song tool's tests.
#pragma once

#include <cstdlib>
#include <string>

namespace tests {

// The exit status as std::system gives it; 0 on success.
inline int runSonggen(const std::string& arguments)
{
    return std::system((std::string(MELODRIFT_BUILD_DIR) + "/songgen " + arguments + " 2>/dev/null").c_str());
}

} // namespace tests
