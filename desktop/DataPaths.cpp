// Folder resolution; the environment is passed in so tests can give their own.
#include "desktop/DataPaths.h"

#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

const char* nonEmpty(const char* value) { return value && *value ? value : nullptr; }

// Game files are looked up through the search paths, where a relative name means "inside a
// search path": a folder given relative to the working directory must be made whole first.
std::string absolute(const std::string& folder)
{
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(folder, ec);
    return ec ? folder : whole.lexically_normal().string();
}

} // namespace

std::string writableFolder(const std::string& dataDirFlag, const EnvLookup& env)
{
    if (!dataDirFlag.empty()) return absolute(dataDirFlag);
    if (const char* data = nonEmpty(env("MELODRIFT_DATA"))) return absolute(data);
    if (const char* xdg = nonEmpty(env("XDG_DATA_HOME"))) return absolute(std::string(xdg) + "/melodrift");
    if (const char* home = nonEmpty(env("HOME"))) return absolute(std::string(home) + "/.local/share/melodrift");
    return {};
}

std::string contentFolder(const std::string& contentFlag, const std::string& executable)
{
    if (!contentFlag.empty()) return absolute(contentFlag);
    const std::filesystem::path folder = std::filesystem::path(executable).parent_path();
    return absolute((folder.empty() ? std::filesystem::path("content") : folder / "content").string());
}

std::string executablePath()
{
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

} // namespace desktop
