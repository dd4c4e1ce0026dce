#include "picture_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

UnreadablePicture unreadable(int errorNumber) {
    if (errorNumber == ELOOP) {
        return UnreadablePicture("Cannot read the file: it is a symbolic link");
    }
    return UnreadablePicture(std::string("Cannot read the file: ") + std::strerror(errorNumber));
}

} // namespace

PictureFile::PictureFile(const std::string& path) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it changes nothing for
    // a regular file.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        throw unreadable(errno);
    }
    struct stat status {};
    const bool known = ::fstat(m_fd, &status) == 0;
    const int errorNumber = errno;
    if (!known || !S_ISREG(status.st_mode)) {
        ::close(m_fd);
        throw known ? UnreadablePicture("Not a regular file") : unreadable(errorNumber);
    }
    m_size = static_cast<std::size_t>(status.st_size);
}

PictureFile::~PictureFile() {
    ::close(m_fd);
}

std::string PictureFile::readAll() const {
    if (m_size == 0) {
        throw UnreadablePicture("The file is empty");
    }
    std::string bytes(m_size, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(m_fd, bytes.data() + done, bytes.size() - done);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0) {
            // Cut short while being read: what is there is judged as the picture.
            break;
        } else if (errno != EINTR) {
            throw unreadable(errno);
        }
    }
    bytes.resize(done);
    return bytes;
}

} // namespace vistrel
