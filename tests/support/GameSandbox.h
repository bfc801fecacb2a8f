// A test's own writable folder, preference file and search paths, with the clock virtual at a
// chosen time; everything is put back when it goes.
#pragma once

#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace tests {

class GameSandbox {
public:
    explicit GameSandbox(std::vector<std::string> searchPaths = {}, double now = 1798761600.0 /* 2027-01-01 UTC */);
    ~GameSandbox();
    GameSandbox(const GameSandbox&) = delete;
    GameSandbox& operator=(const GameSandbox&) = delete;

    // The writable folder, ending with "/".
    const std::string& writable() const { return m_writable; }
    // Writes text to a file under the writable folder, creating folders on the way.
    std::string write(const std::string& relativePath, const std::string& text) const;

private:
    TempDir m_dir;
    std::string m_writable;
    std::vector<std::string> m_oldSearchPaths;
    std::string m_oldWritable;
};

// The fixture folder for the game's data files.
std::string dataFixtures();

} // namespace tests
