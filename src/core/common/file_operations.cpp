#include "common/file_operations.h"

#include "common/descriptor.h"
#include "common/run_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

[[noreturn]] void failCopy(const std::string& source, const std::string& target,
                           const std::string& culprit, int errorNumber) {
    const std::string reason = std::strerror(errorNumber);
    throw RunError("Cannot copy \"" + source + "\" to \"" + target + "\": " + reason, culprit,
                   reason, errorNumber);
}

CopyFaults& copyFaults() {
    static CopyFaults faults;
    return faults;
}

// What the last copies learnt the file systems cannot do, so that a gallery of thousands of
// files does not ask again for each: a clone or a kernel copy from the source's file system
// into the target's folder. Each run works on one thread.
struct CopyAbilities {
    dev_t sourceDevice = 0;
    std::string targetFolder;
    bool cloneFails = false;
    bool rangeFails = false;
    // Whether the target's file system keeps a time set on a file to the nanosecond: looked
    // at once (-1 until then), so that a copy's identity is known without a look at it.
    int timesExact = -1;
};

CopyAbilities& abilitiesFor(dev_t sourceDevice, const std::string& target) {
    thread_local CopyAbilities abilities;
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    if (abilities.sourceDevice != sourceDevice || abilities.targetFolder != folder) {
        abilities = {sourceDevice, folder, false, false, -1};
    }
    return abilities;
}

// The answers of a file system without the call, or of two that cannot share it.
bool isUnsupported(int errorNumber) {
    return errorNumber == EXDEV || errorNumber == ENOSYS || errorNumber == EINVAL ||
           errorNumber == EOPNOTSUPP || errorNumber == ENOTTY;
}

bool writeAll(int to, const char* bytes, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
        const ssize_t put = ::write(to, bytes + done, count - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (put == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Copies from the files' current places to the end with plain reads and writes.
bool readAndWrite(int from, int to) {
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
        if (!writeAll(to, buffer, static_cast<std::size_t>(got))) {
            return false;
        }
    }
}

// A clone where the file system shares blocks between files, else the kernel's copy, else
// plain reads and writes; false with errno set when the copy fails. sizeKnown tells whether
// the copy holds the status's size, which plain reads to the end do not promise.
bool copyContents(int from, int to, const struct stat& status, const std::string& target,
                  bool& sizeKnown) {
    sizeKnown = true;
    if (status.st_size == 0) {
        return true;
    }
    const CopyFaults& faults = copyFaults();
    CopyAbilities& abilities = abilitiesFor(status.st_dev, target);
    if (!abilities.cloneFails) {
        const int result = faults.cloneError != 0 ? -1 : ::ioctl(to, FICLONE, from);
        if (result == 0) {
            return true;
        }
        const int errorNumber = faults.cloneError != 0 ? faults.cloneError : errno;
        if (isUnsupported(errorNumber)) {
            abilities.cloneFails = true;
        }
    }
    off_t left = status.st_size;
    bool first = true;
    while (left > 0 && !abilities.rangeFails) {
        const bool injected = first && faults.rangeError != 0;
        const ssize_t copied = injected ? -1
                                        : ::copy_file_range(from, nullptr, to, nullptr,
                                                            static_cast<std::size_t>(left), 0);
        first = false;
        if (copied < 0) {
            const int errorNumber = injected ? faults.rangeError : errno;
            if (errorNumber == EINTR) {
                continue;
            }
            if (!isUnsupported(errorNumber)) {
                errno = errorNumber;
                return false;
            }
            // Whatever was copied so far stays: the reads and writes go on from there.
            abilities.rangeFails = true;
            break;
        }
        if (copied == 0) {
            // The source is shorter than it was.
            sizeKnown = false;
            return true;
        }
        left -= copied;
    }
    sizeKnown = left == 0;
    return left == 0 || readAndWrite(from, to);
}

} // namespace

int createNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int errorNumber = errno;
        const std::string reason = std::strerror(errorNumber);
        throw RunError("Cannot create \"" + path + "\": " + reason, path, reason, errorNumber);
    }
    return fd;
}

void copyToNewFile(const std::string& source, const std::string& target, const LinkPolicy& links) {
    const RegularFile from(source, links);
    copyOpenFile(from, source, target);
}

bool copyOpenFile(const RegularFile& from, const std::string& source, const std::string& target,
                  const std::string* wholeFile) {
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
    bool sizeKnown =
        wholeFile != nullptr && wholeFile->size() == static_cast<std::size_t>(status.st_size);
    const bool copied = wholeFile != nullptr
                            ? writeAll(to.get(), wholeFile->data(), wholeFile->size())
                            : copyContents(from.descriptor(), to.get(), status, target, sizeKnown);
    if (!copied) {
        // A read error is the source's fault; anything else (a full disk) the target's.
        const int errorNumber = errno;
        failCopy(source, target, errorNumber == EIO ? source : target, errorNumber);
    }
    // The copy keeps the original's time, so that a later run can tell it is up to date.
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    bool timesKept = ::futimens(to.get(), times) == 0;
    CopyAbilities& abilities = abilitiesFor(status.st_dev, target);
    if (timesKept && abilities.timesExact < 0) {
        // A file system that rounds times (FAT keeps two seconds) is found out once.
        struct stat copy {};
        abilities.timesExact = ::fstat(to.get(), &copy) == 0 &&
                               copy.st_mtim.tv_sec == status.st_mtim.tv_sec &&
                               copy.st_mtim.tv_nsec == status.st_mtim.tv_nsec;
    }
    timesKept = timesKept && abilities.timesExact == 1;
    if (to.release() != 0) {
        failCopy(source, target, target, errno);
    }
    return sizeKnown && timesKept;
}

bool writeAllTo(int fd, std::string_view bytes) {
    return writeAll(fd, bytes.data(), bytes.size());
}

void setCopyFaults(CopyFaults faults) {
    copyFaults() = faults;
    // A fault must be met, not passed over for what an earlier copy learnt.
    abilitiesFor(0, {}) = {};
}

void writeNewFile(const std::string& path, const std::string& text) {
    Descriptor file(createNewFile(path));
    const auto fail = [&](int errorNumber) {
        const std::string reason = std::strerror(errorNumber);
        throw RunError("Cannot write \"" + path + "\": " + reason, path, reason, errorNumber);
    };
    if (!writeAll(file.get(), text.data(), text.size()) || file.release() != 0) {
        fail(errno);
    }
}

bool isUpToDateCopy(const std::string& source, const std::string& copy) {
    struct stat original {};
    struct stat copied {};
    // The copy first: in a new gallery it is missing, and one look settles it.
    return ::lstat(copy.c_str(), &copied) == 0 && ::stat(source.c_str(), &original) == 0 &&
           S_ISREG(copied.st_mode) && copied.st_size == original.st_size &&
           copied.st_mtim.tv_sec == original.st_mtim.tv_sec &&
           copied.st_mtim.tv_nsec == original.st_mtim.tv_nsec;
}

bool isUpToDateCopy(const struct stat& source, const std::string& copy) {
    struct stat copied {};
    return ::lstat(copy.c_str(), &copied) == 0 && S_ISREG(copied.st_mode) &&
           copied.st_size == source.st_size && copied.st_mtim.tv_sec == source.st_mtim.tv_sec &&
           copied.st_mtim.tv_nsec == source.st_mtim.tv_nsec;
}

bool sameFile(const std::string& left, const std::string& right) {
    struct stat a {};
    struct stat b {};
    return ::stat(left.c_str(), &a) == 0 && ::stat(right.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<std::string> readFileAt(int folder, const std::string& name,
                                      const std::string& path) {
    // O_NONBLOCK: a FIFO planted under the name would hold the run, and the gallery's lock,
    // until something wrote to it.
    Descriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen() && errno == ENOENT) {
        return std::nullopt;
    }
    struct stat status {};
    if (file.isOpen() && ::fstat(file.get(), &status) == 0 && !S_ISREG(status.st_mode)) {
        const std::string reason = "not a regular file";
        throw RunError("Cannot read \"" + path + "\": " + reason, path, reason);
    }
    std::string text;
    char buffer[1 << 14];
    ssize_t got = file.isOpen() ? 1 : -1;
    while (got > 0) {
        got = ::read(file.get(), buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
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
