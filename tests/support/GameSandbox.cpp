// Saves the file settings it changes and puts them back in its destructor, which also returns
// the clock to real time.
#include "tests/support/GameSandbox.h"

#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Preferences.h"

#include <filesystem>

namespace tests {

GameSandbox::GameSandbox(std::vector<std::string> searchPaths, double now)
{
    auto& files = engine::FileUtils::getInstance();
    // The old settings have to be read before the setters below replace them.
    m_oldSearchPaths = files.getSearchPaths();
    m_oldWritable = files.getWritablePath();
    files.setWritablePath(m_dir.path());
    // Read back instead of reusing m_dir.path(), since file names are appended directly and need
    // the trailing slash.
    m_writable = files.getWritablePath();
    files.setSearchPaths(std::move(searchPaths));
    engine::Preferences::getInstance().open(m_writable + "prefs.json");
    engine::Clock::getInstance().useVirtual(now);
}

// m_dir is destroyed after this body, so the folder is deleted only once FileUtils has its old
// writable path back.
GameSandbox::~GameSandbox()
{
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths(m_oldSearchPaths);
    files.setWritablePath(m_oldWritable);
    engine::Clock::getInstance().useReal();
}

std::string GameSandbox::write(const std::string& relativePath, const std::string& text) const
{
    const std::string path = m_writable + relativePath;
    // relativePath may name subfolders: "a/b.json" needs "a" to exist before the file can be
    // written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    engine::FileUtils::getInstance().writeStringToFile(text, path);
    return path;
}

std::string dataFixtures() { return std::string(MELODRIFT_TEST_FIXTURES) + "/data"; }

} // namespace tests
