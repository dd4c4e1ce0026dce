/*
 * Opens a file for reading without ever waiting at the open, accepts only regular files, and
 * decides case by case whether a symbolic link in the file's place is followed. The constructor
 * first opens with O_NOFOLLOW. Only when that fails with ELOOP does it ask the LinkPolicy for the
 * link's resolved target and open that instead. Every failure goes through refuse, which closes
 * any descriptor and records a FileProblem, a short reason and the errno; problemError later turns
 * these into the RunError. readRegularFile reads a whole file under a byte cap on top of this, and
 * readGalleryFile throws for every problem but a missing file.
 */
#include "common/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace vistrel {

namespace {

// Resolves path through every link. realpath allocates its result with malloc, so the unique_ptr
// frees it with free. On failure errorNumber takes errno and nullopt is returned.
std::optional<std::string> resolvedPath(const std::string& path, int& errorNumber) {
    errno = 0;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        errorNumber = errno;
        return std::nullopt;
    }
    return std::string(resolved.get());
}

// True only for a path strictly below folder. The trailing '/' keeps /photos2/x from counting as
// inside /photos, and the folder itself has nothing after the prefix, so it is not inside either.
bool liesInside(const std::string& target, const std::string& folder) {
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    return target.size() > prefix.size() && target.starts_with(prefix);
}

std::string fileKind(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    return "not a regular file";
}

// Link and NotRegular share one sentence because the reason already names the kind ("a symbolic
// link", "a FIFO"). Missing, Unreadable and None fall through to the generic sentence carrying the
// system's reason.
RunError problemError(const std::string& path, FileProblem problem, const std::string& reason,
                      int errorNumber) {
    switch (problem) {
    case FileProblem::Link:
    case FileProblem::NotRegular:
        return RunError("\"" + path + "\" is not a regular file: it is " + reason + ".", path,
                        "not a regular file (" + reason + ")", errorNumber);
    case FileProblem::TooLarge:
        return RunError("\"" + path + "\" is too large to be read: it " + reason + ".", path,
                        reason, errorNumber);
    case FileProblem::None:
    case FileProblem::Missing:
    case FileProblem::Unreadable:
        break;
    }
    return RunError("Cannot read \"" + path + "\": " + reason, path, reason, errorNumber);
}

} // namespace

LinkPolicy LinkPolicy::refuseLinks() {
    return LinkPolicy(Rule::Refuse);
}

LinkPolicy LinkPolicy::followLinks() {
    return LinkPolicy(Rule::Follow);
}

// The folder is resolved once, here. If that fails, its error is dropped and the empty path makes
// resolveLink refuse every link.
LinkPolicy LinkPolicy::linksWithin(const std::string& folder) {
    int ignored = 0;
    return LinkPolicy(Rule::Within, resolvedPath(folder, ignored).value_or(""));
}

LinkPolicy::Resolution LinkPolicy::resolveLink(const std::string& path) const {
    if (m_rule == Rule::Refuse) {
        // An empty reason lets the caller say just "a symbolic link".
        return {std::nullopt, {}};
    }
    int errorNumber = 0;
    std::optional<std::string> target = resolvedPath(path, errorNumber);
    if (!target) {
        // ENOENT or ENOTDIR means a dangling link; ELOOP means resolution went round in a circle.
        if (errorNumber == ENOENT || errorNumber == ENOTDIR) {
            return {std::nullopt, "leads nowhere"};
        }
        if (errorNumber == ELOOP) {
            return {std::nullopt, "loops"};
        }
        return {std::nullopt, std::strerror(errorNumber)};
    }
    // An unresolvable folder refuses every link rather than comparing against an empty prefix.
    if (m_rule == Rule::Within &&
        (m_resolvedFolder.empty() || !liesInside(*target, m_resolvedFolder))) {
        return {std::nullopt, "leads outside the folder"};
    }
    return {std::move(target), {}};
}

RegularFile::RegularFile(const std::string& path, const LinkPolicy& policy) : m_path(path) {
    // O_NONBLOCK for the open: a FIFO without a writer would otherwise hold the run (and its
    // gallery lock) forever. It stays set: reading a regular file never waits anyway, and
    // clearing it would cost two calls for every file of a gallery.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    std::string opened = path;
    int fd = ::open(opened.c_str(), kFlags);
    // With O_NOFOLLOW, ELOOP means the last component is a symbolic link (or a loop), so only then
    // is the policy consulted.
    if (fd < 0 && errno == ELOOP) {
        const LinkPolicy::Resolution resolution = policy.resolveLink(path);
        if (!resolution.target) {
            refuse(FileProblem::Link,
                   resolution.reason.empty() ? "a symbolic link"
                                             : "a symbolic link that " + resolution.reason,
                   ELOOP);
            return;
        }
        // The target is resolved: a link put in its place since is not followed.
        opened = *resolution.target;
        fd = ::open(opened.c_str(), kFlags);
    }
    if (fd < 0) {
        const int errorNumber = errno;
        struct stat status {};
        // Only the second open can land here: its target was swapped for a link after being
        // resolved, and O_NOFOLLOW still applies.
        if (errorNumber == ELOOP) {
            refuse(FileProblem::Link, "a symbolic link", errorNumber);
        } else if (errorNumber == ENXIO && ::lstat(opened.c_str(), &status) == 0 &&
                   !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
            // A socket cannot be opened at all; it is just as much no regular file.
            refuse(FileProblem::NotRegular, fileKind(status.st_mode), errorNumber);
        } else {
            // Missing is kept apart because readGalleryFile treats it as absence, not as an error.
            refuse(errorNumber == ENOENT ? FileProblem::Missing : FileProblem::Unreadable,
                   std::strerror(errorNumber), errorNumber);
        }
        return;
    }
    m_fd = fd;
    // The status comes from the open descriptor, not the path, so the type and size checked belong
    // to the file actually opened.
    if (::fstat(m_fd, &m_status) != 0) {
        const int errorNumber = errno;
        refuse(FileProblem::Unreadable, std::strerror(errorNumber), errorNumber);
        return;
    }
    // A FIFO opens at once thanks to O_NONBLOCK and is turned away here. No system call failed, so
    // errorNumber is 0.
    if (!S_ISREG(m_status.st_mode)) {
        refuse(FileProblem::NotRegular, fileKind(m_status.st_mode), 0);
    }
}

RegularFile::~RegularFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// Leaves the object in the not-open state that isOpen reports, with the descriptor closed and its
// problem recorded.
void RegularFile::refuse(FileProblem problem, std::string reason, int errorNumber) {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_problem = problem;
    m_reason = std::move(reason);
    m_errorNumber = errorNumber;
}

RunError RegularFile::error() const {
    return problemError(m_path, m_problem, m_reason, m_errorNumber);
}

// pread leaves the descriptor's offset untouched and may return fewer bytes than asked, hence the
// loop. EINTR retries and 0 means the end of the file: 10 bytes at offset 95 of a 100-byte file
// yields 5.
std::optional<std::string> RegularFile::readAt(std::uint64_t offset, std::size_t count) const {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(m_fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

RunError FileRead::error(const std::string& path) const {
    return problemError(path, problem, reason, errorNumber);
}

FileRead readRegularFile(const std::string& path, std::size_t maxBytes, const LinkPolicy& policy) {
    const RegularFile file(path, policy);
    if (!file.isOpen()) {
        return {std::nullopt, file.problem(), file.reason(), file.errorNumber()};
    }
    const auto tooLarge = [&] {
        return FileRead{std::nullopt, FileProblem::TooLarge,
                        "holds more than " + std::to_string(maxBytes) + " bytes", EFBIG};
    };
    if (file.size() > maxBytes) {
        return tooLarge();
    }
    // Read to the end, not to the size seen at opening: the file may have grown since.
    std::string bytes(static_cast<std::size_t>(file.size()) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes) {
                return tooLarge();
            }
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
        }
        // Nothing has been read from this descriptor yet, so read starts at offset 0.
        const ssize_t got = ::read(file.descriptor(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int errorNumber = errno;
            // Returning here still closes the descriptor through RegularFile's destructor.
            return {std::nullopt, FileProblem::Unreadable, std::strerror(errorNumber), errorNumber};
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return {std::move(bytes), FileProblem::None, {}, 0};
}

std::optional<std::string> readGalleryFile(const std::string& path, std::size_t maxBytes) {
    FileRead read = readRegularFile(path, maxBytes, LinkPolicy::refuseLinks());
    // A missing file is the only problem that is not an error here.
    if (read.problem == FileProblem::Missing) {
        return std::nullopt;
    }
    if (!read.bytes) {
        throw read.error(path);
    }
    return std::move(read.bytes);
}

} // namespace vistrel
