// One game per data folder: two copies writing the same database and preferences would each
// overwrite what the other stored. The lock is an advisory lock on a file in the folder, which
// the system drops when the holder exits, however it exits.
#pragma once

#include <string>

namespace desktop {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "melodrift.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the folder (ending with "/"); false when another holder has it or the file cannot be made.
    bool take(const std::string& folder);
    void release();

private:
    int m_fd = -1;
};

} // namespace desktop
