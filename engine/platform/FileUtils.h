// File access for the whole program: ordered search paths, the writable folder, whole-file
// reads that pass registered extensions through the decode hook, and folder creation.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

using Data = std::vector<unsigned char>;

class FileUtils {
public:
    // Called with the requested name, the bytes, the address of the byte count and the integer
    // registered for the extension; the buffer is then shrunk to the count it leaves.
    using DecodeFunc = std::function<void(const std::string& name, unsigned char* bytes, std::size_t* count, int key)>;

    static FileUtils& getInstance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Always ends with "/".
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return m_writablePath; }

    // Absolute names are used as they are; relative names are looked up through the search
    // paths in order. Empty when nothing is found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // Whole-file reads; empty when the file is missing or unreadable.
    Data getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // Writes atomically: to a temporary file beside the target, then renamed onto it.
    bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    // Creates missing parents too; true if the folder exists afterwards.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& from, const std::string& to) const;
    // Names of the plain files in a folder, sorted; empty when it is missing.
    std::vector<std::string> listFiles(const std::string& folder) const;

    void setDecodeFunc(DecodeFunc func) { m_decode = std::move(func); }
    // Exact and case-sensitive: "png" does not match "a.PNG".
    void registerDecodeExtension(const std::string& extension, int key) { m_decodeKeys[extension] = key; }
    void clearDecodeHook();

private:
    FileUtils() = default;
    void decodeIfRegistered(const std::string& name, Data& data) const;

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    DecodeFunc m_decode;
    std::map<std::string, int> m_decodeKeys;
};

} // namespace engine
