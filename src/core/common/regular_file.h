#pragma once

#include "common/run_error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace vistrel {

// How a symbolic link standing in a file's place is treated when the file is opened.
class LinkPolicy {
public:
    // No link is followed: the gallery's own files (a link planted there is refused), and
    // files of the source folder whose links the listing has already resolved.
    static LinkPolicy refuseLinks();
    // Links are followed: files the user chose by their path (a background, a linked file)
    // and the program's own.
    static LinkPolicy followLinks();
    // Files of one folder, the source folder: a link is followed only when its target, fully
    // resolved, lies inside the folder's own resolved path. A folder downloaded from someone
    // else can carry links to the user's private files.
    static LinkPolicy linksWithin(const std::string& folder);

    struct Resolution {
        // The link's target, resolved, when this policy lets the link be followed.
        std::optional<std::string> target;
        // Otherwise why not: "leads outside the folder", "leads nowhere", "loops".
        std::string reason;
    };
    // Where the link at path leads under this policy.
    Resolution resolveLink(const std::string& path) const;

private:
    enum class Rule { Refuse, Follow, Within };
    explicit LinkPolicy(Rule rule, std::string resolvedFolder = {})
        : m_rule(rule), m_resolvedFolder(std::move(resolvedFolder)) {}

    Rule m_rule;
    // Within: the folder's resolved path, empty when it could not be resolved (then no
    // link is followed).
    std::string m_resolvedFolder;
};

// Why a file was not opened or read.
enum class FileProblem {
    None,
    // There is no file of that name.
    Missing,
    // A symbolic link the policy does not follow.
    Link,
    // A FIFO, a device, a socket or a folder.
    NotRegular,
    // More bytes than the reader takes.
    TooLarge,
    // The system refused (errorNumber says why).
    Unreadable,
};

// A regular file open for reading. Opening never waits (a FIFO is refused, not waited on)
// and takes nothing but a regular file; reads then block as usual.
class RegularFile {
public:
    RegularFile(const std::string& path, const LinkPolicy& policy);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    // The file's status when it was opened.
    const struct stat& status() const { return m_status; }
    std::uint64_t size() const { return static_cast<std::uint64_t>(m_status.st_size); }

    FileProblem problem() const { return m_problem; }
    // Why the file is not open, in a few words ("a FIFO", "a symbolic link"); empty when open.
    const std::string& reason() const { return m_reason; }
    int errorNumber() const { return m_errorNumber; }
    // The RunError naming the file and saying why it is not open.
    RunError error() const;

    // Up to count bytes from offset, fewer at the end of the file; nullopt when reading
    // fails.
    std::optional<std::string> readAt(std::uint64_t offset, std::size_t count) const;

private:
    void refuse(FileProblem problem, std::string reason, int errorNumber);

    std::string m_path;
    int m_fd = -1;
    struct stat m_status {};
    FileProblem m_problem = FileProblem::None;
    std::string m_reason;
    int m_errorNumber = 0;
};

// A whole file as read, or why it was not.
struct FileRead {
    std::optional<std::string> bytes;
    FileProblem problem = FileProblem::None;
    std::string reason;
    int errorNumber = 0;

    // The RunError naming path and saying why it was not read; only when bytes is empty.
    RunError error(const std::string& path) const;
};

// The whole of a regular file of at most maxBytes, opened under the policy.
FileRead readRegularFile(const std::string& path, std::size_t maxBytes, const LinkPolicy& policy);

// The whole of one of the gallery's own files (no link followed), of at most maxBytes;
// nullopt when there is no such file. Anything else that keeps it from being read (a link,
// a FIFO, too many bytes, a failing disk) throws RunError naming the file.
std::optional<std::string> readGalleryFile(const std::string& path, std::size_t maxBytes);

} // namespace vistrel
