/*
 * Lists one folder's visible entries that match the wildcards and puts them in a single listing
 * order. visitMatches is the shared walk: it opens the folder, skips hidden and unmatched names,
 * types each entry from the listing itself and hands it to a visitor. holdsFile, listFiles and
 * listSourceFiles each supply their own visitor. holdsFile stops at the first regular file,
 * listFiles collects names, and listSourceFiles also resolves links through a LinkPolicy and
 * records what it leaves out. Every list returned is sorted with listingOrderLess.
 */
#include "collect/directory_listing.h"

#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <type_traits>

namespace vistrel {

namespace {

// Only ASCII letters are folded, so bytes of non-ASCII names compare as they are.
char foldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The RunError carries the folder, the system's text and errno as well as the message, so that
// callers can tell why the listing failed.
[[noreturn]] void throwListingError(const std::string& folder, int errorNumber) {
    const std::string reason = std::strerror(errorNumber);
    throw RunError("Cannot list the folder \"" + folder + "\": " + reason, folder, reason,
                   errorNumber);
}

bool matchesAny(const std::vector<std::string>& wildcards, const std::string& name) {
    return std::any_of(wildcards.begin(), wildcards.end(),
                       [&](const std::string& w) { return wildcardMatch(w, name); });
}

// What an entry is, as the listing itself says (a link is not followed): a folder of
// thousands of pictures is read without a look at each file. Only a file system that does
// not say costs a look.
std::filesystem::file_type entryType(int folder, const dirent& entry) {
    using std::filesystem::file_type;
    // d_type answers without a system call; DT_UNKNOWN, or any other value, falls through to
    // fstatat below.
    switch (entry.d_type) {
    case DT_REG:
        return file_type::regular;
    case DT_DIR:
        return file_type::directory;
    case DT_LNK:
        return file_type::symlink;
    case DT_FIFO:
        return file_type::fifo;
    case DT_SOCK:
        return file_type::socket;
    case DT_CHR:
        return file_type::character;
    case DT_BLK:
        return file_type::block;
    default:
        break;
    }
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW types a link as a link, as d_type would. An entry that fstatat cannot
    // reach comes back not_found, and every visitor here passes that over.
    if (::fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return file_type::not_found;
    }
    return S_ISREG(status.st_mode)    ? file_type::regular
           : S_ISDIR(status.st_mode)  ? file_type::directory
           : S_ISLNK(status.st_mode)  ? file_type::symlink
           : S_ISFIFO(status.st_mode) ? file_type::fifo
           : S_ISSOCK(status.st_mode) ? file_type::socket
                                      : file_type::block;
}

// The visible names of folder that match, each with its type as the listing gives it. A
// visit that returns false ends the listing there.
template <typename Visit>
void visitMatches(const std::string& folder, const std::vector<std::string>& wildcards,
                  Visit visit) {
    DIR* opened = ::opendir(folder.c_str());
    if (opened == nullptr) {
        throwListingError(folder, errno);
    }
    const auto close = [](DIR* folderListing) { ::closedir(folderListing); };
    const std::unique_ptr<DIR, decltype(close)> listing(opened, close);
    for (;;) {
        // readdir returns null both at the end and on error; only errno, cleared before each call,
        // tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (entry == nullptr) {
            if (errno != 0) {
                throwListingError(folder, errno);
            }
            return;
        }
        std::string name = entry->d_name;
        // Hidden names are dropped before the wildcard test, so '.' and '..' never reach a
        // visitor. An entry is typed only after it matches, which keeps any fstatat calls to
        // matching names.
        if (name.empty() || name.front() == '.' || !matchesAny(wildcards, name)) {
            continue;
        }
        // dirfd lets fstatat find the name relative to the open listing, with no path to join.
        const auto type = entryType(::dirfd(listing.get()), *entry);
        // A visitor returning bool can end the walk, as holdsFile does; one returning void sees
        // every match.
        if constexpr (std::is_same_v<decltype(visit(type, std::move(name))), bool>) {
            if (!visit(type, std::move(name))) {
                return;
            }
        } else {
            visit(type, std::move(name));
        }
    }
}

// Anything that is not a FIFO or a socket is reported as a device.
std::string specialFileKind(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::fifo:
        return "a FIFO";
    case std::filesystem::file_type::socket:
        return "a socket";
    default:
        return "a device";
    }
}

} // namespace

// Folded letters decide first: 'apple.jpg' comes before 'Banana.jpg' because 'A' < 'B'. Bytes
// compare unsigned, so non-ASCII bytes sort after all ASCII.
bool listingOrderLess(std::string_view left, std::string_view right) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto l = static_cast<unsigned char>(foldCase(left[i]));
        const auto r = static_cast<unsigned char>(foldCase(right[i]));
        if (l != r) {
            return l < r;
        }
    }
    // A folded prefix comes first, so 'IMG' precedes 'img1'. Names equal when folded fall to their
    // plain bytes: 'A.jpg' (0x41) precedes 'a.jpg' (0x61). Two names are therefore equal only when
    // their bytes are.
    if (left.size() != right.size()) {
        return left.size() < right.size();
    }
    return left < right;
}

namespace {

// True for a listed name that listFiles takes: a regular file, or a link that leads to one.
bool isListedFile(const std::string& folder, std::filesystem::file_type type,
                  const std::string& name) {
    // No LinkPolicy applies here: stat follows a link to its target, and a link that leads nowhere
    // fails stat and is not taken.
    struct stat target {};
    return type == std::filesystem::file_type::regular ||
           (type == std::filesystem::file_type::symlink &&
            ::stat(joinPath(folder, name).c_str(), &target) == 0 && S_ISREG(target.st_mode));
}

} // namespace

bool holdsFile(const std::string& folder, const std::vector<std::string>& wildcards) {
    bool found = false;
    visitMatches(folder, wildcards, [&](std::filesystem::file_type type, std::string name) {
        // found is set from each match, so it ends true only when the walk stopped on a listed
        // file.
        found = isListedFile(folder, type, name);
        return !found;
    });
    return found;
}

std::vector<std::string> listFiles(const std::string& folder,
                                   const std::vector<std::string>& wildcards) {
    std::vector<std::string> names;
    visitMatches(folder, wildcards, [&](std::filesystem::file_type type, std::string name) {
        if (isListedFile(folder, type, name)) {
            names.push_back(std::move(name));
        }
    });
    // readdir gives names in no set order, so they are sorted once after the walk.
    std::sort(names.begin(), names.end(),
              [](const std::string& l, const std::string& r) { return listingOrderLess(l, r); });
    return names;
}

SourceListing listSourceFiles(const std::string& folder,
                              const std::vector<std::string>& wildcards) {
    namespace fs = std::filesystem;
    SourceListing listing;
    // The LinkPolicy is built at the first link, so a folder without links never builds one.
    std::optional<LinkPolicy> links;
    visitMatches(folder, wildcards, [&](fs::file_type type, std::string name) {
        std::string path = joinPath(folder, name);
        // Folders and entries that could not be typed are passed over without a report.
        if (type == fs::file_type::not_found || type == fs::file_type::directory) {
            return;
        }
        if (type == fs::file_type::regular) {
            listing.files.push_back({std::move(name), std::move(path)});
            return;
        }
        // What remains besides links is a FIFO, socket or device, reported as NotRegular without
        // being opened.
        if (type != fs::file_type::symlink) {
            listing.leftOut.push_back(
                {std::move(name), LeftOutReason::NotRegular, specialFileKind(type)});
            return;
        }
        if (!links) {
            links = LinkPolicy::linksWithin(folder);
        }
        LinkPolicy::Resolution resolution = links->resolveLink(path);
        if (!resolution.target) {
            listing.leftOut.push_back(
                {std::move(name), LeftOutReason::LinkOutside, std::move(resolution.reason)});
            return;
        }
        struct stat target {};
        // A resolved target that stat cannot reach, or that is a folder, is passed over without a
        // report.
        if (::stat(resolution.target->c_str(), &target) != 0 || S_ISDIR(target.st_mode)) {
            return;
        }
        if (S_ISREG(target.st_mode)) {
            // The resolved target becomes the path, so that later readers open it without
            // following the link.
            listing.files.push_back({std::move(name), std::move(*resolution.target)});
        } else {
            const fs::file_type kind = S_ISFIFO(target.st_mode)   ? fs::file_type::fifo
                                       : S_ISSOCK(target.st_mode) ? fs::file_type::socket
                                                                  : fs::file_type::block;
            listing.leftOut.push_back(
                {std::move(name), LeftOutReason::NotRegular, specialFileKind(kind)});
        }
    });
    const auto byName = [](const auto& left, const auto& right) {
        return listingOrderLess(left.name, right.name);
    };
    std::sort(listing.files.begin(), listing.files.end(), byName);
    // Both lists sort by name alone, so links left outside and special files mix in one listing
    // order.
    std::sort(listing.leftOut.begin(), listing.leftOut.end(), byName);
    return listing;
}

} // namespace vistrel
