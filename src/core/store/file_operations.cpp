/*
 * Creates, copies, writes and reads files for the store, and turns each failed system call into a
 * RunError that names the file at fault and carries the error text. New files are opened with
 * O_EXCL and O_NOFOLLOW, so any existing name, a link included, makes creation fail instead of
 * being overwritten. copyToNewFile checks the source through RegularFile, copies its bytes with
 * copyContents, then gives the copy the source's times; isUpToDateCopy later relies on those times
 * to match. readFileAt reads relative to an open folder and returns no value for a missing file
 * instead of throwing.
 */
#include "file_operations.h"

#include "descriptor.h"
#include "run_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

// culprit is the path the error is charged to, the source or the target, while the message names
// both.
[[noreturn]] void failCopy(const std::string& source, const std::string& target,
                           const std::string& culprit, int errorNumber) {
    const std::string reason = std::strerror(errorNumber);
    throw RunError("Cannot copy \"" + source + "\" to \"" + target + "\": " + reason, culprit,
                   reason, errorNumber);
}

// The kernel's copy where the file systems allow it, else plain reads and writes.
bool copyContents(int from, int to, off_t size) {
    // copy_file_range with null offsets moves both file offsets, so the read/write fallback below
    // carries on from where the kernel copy stopped.
    off_t left = size;
    while (left > 0) {
        const ssize_t copied =
            ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(left), 0);
        if (copied < 0) {
            // These errors mean the kernel cannot copy between this pair of files, for example
            // across file systems, so the plain loop takes over.
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
                break;
            }
            return false;
        }
        // Zero means the source ended before size bytes, for example because it shrank after the
        // stat; what was copied is kept.
        if (copied == 0) {
            return true;
        }
        left -= copied;
    }
    if (left == 0) {
        return true;
    }
    // The fallback copies until read reports end of file, not just up to size, so a source that
    // grew is copied whole.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than asked, so this loop repeats on the remaining span, and
        // EINTR retries the same span.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            done += put;
        }
    }
}

} // namespace

int createNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // errno is saved before the strings are built so the thrown value holds the open's error.
        const int errorNumber = errno;
        const std::string reason = std::strerror(errorNumber);
        throw RunError("Cannot create \"" + path + "\": " + reason, path, reason, errorNumber);
    }
    return fd;
}

void copyToNewFile(const std::string& source, const std::string& target, const LinkPolicy& links) {
    const RegularFile from(source, links);
    // Link and NotRegular rethrow RegularFile's own error; the other problems become a copy error
    // charged to the source.
    switch (from.problem()) {
    case FileProblem::None:
        break;
    case FileProblem::Link:
    case FileProblem::NotRegular:
        throw from.error();
    case FileProblem::Missing:
    case FileProblem::TooLarge:
    case FileProblem::Unreadable:
        failCopy(source, target, source, from.errorNumber());
    }
    const struct stat& status = from.status();
    const int created =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (created < 0) {
        failCopy(source, target, target, errno);
    }
    Descriptor to(created);
    // errno is read straight after copyContents fails, before any other call can change it.
    if (!copyContents(from.descriptor(), to.get(), status.st_size)) {
        // A read error is the source's fault; anything else (a full disk) the target's.
        const int errorNumber = errno;
        failCopy(source, target, errorNumber == EIO ? source : target, errorNumber);
    }
    // The copy keeps the original's time, so that a later run can tell it is up to date.
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    ::futimens(to.get(), times);
    // A nonzero result from release is charged to the target with the errno it left.
    if (to.release() != 0) {
        failCopy(source, target, target, errno);
    }
}

void writeNewFile(const std::string& path, const std::string& text) {
    Descriptor file(createNewFile(path));
    const auto fail = [&](int errorNumber) {
        const std::string reason = std::strerror(errorNumber);
        throw RunError("Cannot write \"" + path + "\": " + reason, path, reason, errorNumber);
    };
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(file.get(), text.data() + done, text.size() - done);
        // Interrupted writes are retried; a write of zero bytes is reported as EIO so the loop
        // cannot spin forever.
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            fail(put < 0 ? errno : EIO);
        }
        done += static_cast<std::size_t>(put);
    }
    if (file.release() != 0) {
        fail(errno);
    }
}

bool isUpToDateCopy(const std::string& source, const std::string& copy) {
    // lstat on the copy means a link there never counts as up to date, while stat on the source
    // follows links; size and modification time must match to the nanosecond.
    struct stat original {};
    struct stat copied {};
    // The copy first: in a new gallery it is missing, and one look settles it.
    return ::lstat(copy.c_str(), &copied) == 0 && ::stat(source.c_str(), &original) == 0 &&
           S_ISREG(copied.st_mode) && copied.st_size == original.st_size &&
           copied.st_mtim.tv_sec == original.st_mtim.tv_sec &&
           copied.st_mtim.tv_nsec == original.st_mtim.tv_nsec;
}

bool sameFile(const std::string& left, const std::string& right) {
    struct stat a {};
    struct stat b {};
    // True only when both paths exist and lead to one device and inode, as a link or hard link
    // does.
    return ::stat(left.c_str(), &a) == 0 && ::stat(right.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<std::string> readFileAt(int folder, const std::string& name,
                                      const std::string& path) {
    Descriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    // Any other open failure, such as a link refused by O_NOFOLLOW, leaves got at -1 and is thrown
    // below with the open's errno.
    if (!file.isOpen() && errno == ENOENT) {
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 14];
    // Seeded with 1 so the loop runs only when the file opened.
    ssize_t got = file.isOpen() ? 1 : -1;
    while (got > 0) {
        got = ::read(file.get(), buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            // An interrupted read is retried by setting got back to a positive value.
            got = 1;
        }
    }
    if (got < 0) {
        const int errorNumber = errno;
        const std::string reason = std::strerror(errorNumber);
        throw RunError("Cannot read \"" + path + "\": " + reason, path, reason, errorNumber);
    }
    return text;
}

} // namespace vistrel
