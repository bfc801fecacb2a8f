// Folder creation and existence checks for the game, over the engine's file utilities, so
// game code never touches the file system directly.
#pragma once

#include <string>

namespace melodrift {

class FileManager {
public:
    static FileManager& getInstance();
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // True when the folder exists afterwards.
    bool createFolder(const std::string& path);
    // Relative names are looked up through the search paths; an empty path is never there.
    bool checkFileExists(const std::string& path);

private:
    FileManager() = default;
};

} // namespace melodrift
