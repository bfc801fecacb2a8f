// The folder is left behind in the system's temporary folder; a campaign's few files are small.
#include "tests/fuzz/FuzzInput.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

const std::string& folder()
{
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "melodrift-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        std::string dir = std::string(made ? made : ".") + "/";
        auto& files = engine::FileUtils::getInstance();
        files.setWritablePath(dir);
        files.setSearchPaths({dir});
        engine::Director::getInstance().setFrameSize({720.f, 1280.f});
        // A loader's complaints about bad input are expected by the million.
        engine::Log::setObserver([](engine::LogLevel, const std::string&) {});
        engine::Log::setQuiet(true);
        return dir;
    }();
    return path;
}

std::string writeInput(const uint8_t* data, size_t size, const std::string& name)
{
    // Plainly: the engine's own writer syncs to the disk, a thousand times a second here.
    const std::string path = folder() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void endFrame() { engine::AutoreleasePool::getInstance().clear(); }

} // namespace fuzz
