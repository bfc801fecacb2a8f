// flock on an open descriptor: held per descriptor, so a second copy in the same process is
// refused as well as one in another process.
#include "desktop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace desktop {

DataFolderLock::~DataFolderLock() { release(); }

bool DataFolderLock::take(const std::string& folder)
{
    release();
    const std::string path = folder + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void DataFolderLock::release()
{
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}

} // namespace desktop
