// Folder and file checks.
#include "game/storage/FileManager.h"

#include "engine/platform/FileUtils.h"

namespace melodrift {

// Passes folder creation and existence checks on to the engine's FileUtils; the single instance is
// created on first use and never deleted, so it stays valid during shutdown.
FileManager& FileManager::getInstance()
{
    static FileManager* instance = new FileManager();
    return *instance;
}

bool FileManager::createFolder(const std::string& path)
{
    auto& files = engine::FileUtils::getInstance();
    return files.isDirectoryExist(path) || files.createDirectory(path);
}

bool FileManager::checkFileExists(const std::string& path)
{
    return !path.empty() && engine::FileUtils::getInstance().isFileExist(path);
}

} // namespace melodrift
