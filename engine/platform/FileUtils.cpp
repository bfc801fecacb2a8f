// POSIX implementation of the file utilities.
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Lets the lookup join folder and name by plain concatenation. An empty path stays empty, since
// adding a slash would turn it into the root folder.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}
} // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths)
{
    m_searchPaths.clear();
    for (auto& p : paths) m_searchPaths.push_back(withSlash(std::move(p)));
}

// Position is priority: fullPathForFilename() takes the first match, so a folder added at the
// front overrides same-named files in the others.
void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::string p = withSlash(path);
    if (front) m_searchPaths.insert(m_searchPaths.begin(), p);
    else m_searchPaths.push_back(p);
}

void FileUtils::setWritablePath(const std::string& path) { m_writablePath = withSlash(path); }

// An empty result means not found. With search paths "mods/" and "res/", "a.png" gives
// "mods/a.png" if that is a regular file, else "res/a.png" if that is one. Absolute names skip the
// search. The error_code overloads make an unreadable folder count as a miss instead of throwing.
std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) return {};
    std::error_code ec;
    if (isAbsolutePath(name)) return fs::is_regular_file(name, ec) ? name : std::string();
    for (const auto& dir : m_searchPaths) {
        std::string candidate = dir + name;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Empty data stands for a missing file, a failed read and a file of zero bytes alike; a caller
// that must tell them apart can ask isFileExist().
Data FileUtils::getDataFromFile(const std::string& name) const
{
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    // Sized up front: a song read by growing the buffer would briefly hold twice its size.
    const std::streamoff size = in.tellg();
    if (size < 0) return {};
    Data data(static_cast<size_t>(size));
    // The file was opened at its end so that tellg() gives the size; without this seek the read
    // would find nothing left.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), size)) return {};
    // Gets the name as the caller gave it, not the resolved path, so the hook sees the same name
    // wherever the file was found.
    decodeIfRegistered(name, data);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    Data data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

void FileUtils::decodeIfRegistered(const std::string& name, Data& data) const
{
    if (!m_decode) return;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return;
    // Only the part after the last dot is looked up: "a.tar.gz" is searched as "gz".
    auto it = m_decodeKeys.find(name.substr(dot + 1));
    if (it == m_decodeKeys.end()) return;
    std::size_t count = data.size();
    m_decode(name, data.data(), &count, it->second);
    // The hook works in place and reports the new length through count. 100 bytes with a count of
    // 96 are cut to 96; a count above the size is ignored, because the buffer has no such bytes.
    if (count < data.size()) data.resize(count);
}

void FileUtils::clearDecodeHook()
{
    m_decode = nullptr;
    m_decodeKeys.clear();
}

// Writes a sibling file and renames it over the target, so a reader finds either the old content
// or the complete new one. The folder must already exist, as fopen does not create it.
bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const
{
    const std::string tmp = fullPath + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        logWarning("cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    // An empty vector may hold no buffer at all, which fwrite must not be given.
    const bool written = (data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size()) && std::fflush(f) == 0 &&
                         fsync(fileno(f)) == 0;
    // Kept out of the condition above so that the file is closed even when writing failed; closing
    // can itself report an error.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        logWarning("cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        // Only the partial file is removed; what stood at the target path before remains.
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const
{
    return writeDataToFile(Data(text.begin(), text.end()), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const
{
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The outcome is judged by what is there now, since create_directories also returns false for
    // a folder that already exists. A regular file at that path gives false.
    return fs::is_directory(path, ec);
}

bool FileUtils::removeFile(const std::string& fullPath) const { return std::remove(fullPath.c_str()) == 0; }

// An existing file at the target is replaced. Both paths must lie on the same file system, or the
// rename fails.
bool FileUtils::renameFile(const std::string& from, const std::string& to) const
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder) const
{
    std::vector<std::string> names;
    std::error_code error;
    // Lists one level only. A folder that cannot be opened gives an empty list, and an error while
    // stepping on ends the loop with the names found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so sorting gives the same list on each run for the same
    // files.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
