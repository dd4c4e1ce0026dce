#include "store/gallery_lock.h"

#include "common/path_helpers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

GalleryBusyError::GalleryBusyError(const std::string& lockFile)
    : RunError("Another run is writing this gallery. Wait for it to finish, then try again.",
               lockFile, "locked by another run", EWOULDBLOCK) {}

void GalleryLock::acquire(const std::string& folder) {
    release();
    const std::string path = joinPath(folder, kFileName);
    const auto failWith = [&](int errorNumber) {
        const std::string reason = std::strerror(errorNumber);
        throw RunError("Cannot lock the gallery \"" + folder + "\": " + reason, path, reason,
                       errorNumber);
    };
    // The holder removes the file when it is done, so a lock taken on a file that is gone by
    // then is worth nothing: try again on the file now at that name.
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            failWith(errno);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int errorNumber = errno;
            ::close(fd);
            if (errorNumber == EWOULDBLOCK) {
                throw GalleryBusyError(path);
            }
            failWith(errorNumber);
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_path = path;
            return;
        }
        ::close(fd);
    }
}

void GalleryLock::release() noexcept {
    if (m_fd >= 0) {
        // Removed while still held, so no run can lock this file once it is gone.
        ::unlink(m_path.c_str());
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace vistrel
