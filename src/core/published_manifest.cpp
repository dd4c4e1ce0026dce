/*
 * Reads and writes a gallery's list of published files. The list is a header line, then one line
 * per file with its percent-encoded name, size, modification seconds and nanoseconds, separated by
 * spaces. read gives nothing for a missing, non-regular or oversized file or a wrong header, and
 * skips lines that do not parse or whose names could reach outside the gallery. format writes the
 * entries in the map's order.
 */
#include "published_manifest.h"

#include "html_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

constexpr char kHeader[] = "# vistrel published files 1";
// Each line: the name percent-encoded, its size, and its modification time.
constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

// The manifest's bytes; nothing for a missing file, a link, a FIFO or anything but a regular
// file, which the program never writes there.
std::optional<std::string> readGalleryFile(const std::string& path, std::size_t maxBytes) {
    // O_NOFOLLOW makes a symlink fail to open, and O_NONBLOCK keeps opening a FIFO from waiting
    // for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    std::optional<std::string> bytes;
    // The size is checked before the buffer is allocated.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::size_t>(status.st_size) <= maxBytes) {
        bytes.emplace(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // At end of file or on an error other than EINTR, reading stops and the bytes read so
            // far are kept.
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        bytes->resize(done);
    }
    ::close(fd);
    return bytes;
}

} // namespace

// For example, prefix "g" gives ".g.published".
std::string PublishedManifest::fileName(const std::string& prefix) {
    return "." + prefix + ".published";
}

std::optional<PublishedManifest::Files> PublishedManifest::read(const std::string& path) {
    const std::optional<std::string> text = readGalleryFile(path, kMaxBytes);
    if (!text) {
        return std::nullopt;
    }
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        return std::nullopt;
    }
    Files files;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string encoded;
        FileIdentity identity;
        // A line missing any of the four fields, or with a non-numeric one, is skipped.
        if (!(fields >> encoded >> identity.size >> identity.seconds >> identity.nanoseconds)) {
            continue;
        }
        const std::string name = decodeUrlName(encoded);
        // Only plain names inside the gallery: a hand-edited "../x" or "/x" is passed over.
        if (!name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
            name.find('\0') == std::string::npos) {
            // A name listed twice keeps its later line.
            files[name] = identity;
        }
    }
    return files;
}

std::string PublishedManifest::format(const Files& files) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [name, identity] : files) {
        text += encodeUrlName(name) + " " + std::to_string(identity.size) + " " +
                std::to_string(identity.seconds) + " " + std::to_string(identity.nanoseconds) +
                "\n";
    }
    return text;
}

} // namespace vistrel
