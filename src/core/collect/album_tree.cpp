/*
 * Lists a source folder's albums by walking its tree depth first. Each visible sub-folder becomes
 * an AlbumFolder in one flat vector, linked by parent and child indices and given a published name
 * unique among its siblings. Folders with no pictures anywhere below them are pruned, and folders
 * named in the skipped list are left out. Sub-folders that cannot be read are recorded as left
 * out, while an unreadable top folder throws. Each kept album reads its text file for a title, a
 * description and a cover. albumSourceName goes the other way, from a published name back to the
 * source folder.
 */
#include "collect/album_tree.h"

#include "collect/directory_listing.h"
#include "common/gallery_files.h"
#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>

namespace vistrel {

namespace {

// An album's text is a title and a few lines; more is not read.
constexpr std::size_t kMaxAlbumTextBytes = 64 * 1024;

// Sub-folder names in listing order, and the count of entries whose names match a picture
// wildcard.
struct FolderEntries {
    std::vector<std::string> folders;
    int pictures = 0;
};

// The visible sub-folders of folder (never a link to one) and whether it holds a picture.
FolderEntries readFolder(const std::string& folder, const std::vector<std::string>& wildcards) {
    FolderEntries entries;
    // The RunError carries the folder and strerror's reason; visit decides whether that fails the
    // run or only leaves the folder out.
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        const int error = errno;
        throw RunError("The folder \"" + folder + "\" cannot be read: " + std::strerror(error) +
                           ".",
                       folder, std::strerror(error));
    }
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        // Names starting with '.' are hidden entries; this also skips "." and "..".
        if (name.empty() || name.front() == '.') {
            continue;
        }
        // The entry's kind as the folder tells it, asked of the file itself only where the
        // file system does not say; a link is never followed.
        bool folder = entry->d_type == DT_DIR;
        // A link has the type DT_LNK, so it never counts as a folder. Only DT_UNKNOWN asks the
        // file itself, without following links, and an entry that cannot be asked is skipped.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(::dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            folder = S_ISDIR(status.st_mode);
        }
        if (folder) {
            entries.folders.push_back(name);
        } else if (std::any_of(wildcards.begin(), wildcards.end(),
                               [&](const std::string& w) { return wildcardMatch(w, name); })) {
            // A link named like a picture counts: the listing decides later whether it is read.
            ++entries.pictures;
        }
    }
    ::closedir(directory);
    // readdir's order depends on the file system; sorting with listingOrderLess gives the same
    // album order as the picture listing.
    std::sort(entries.folders.begin(), entries.folders.end(),
              [](const std::string& a, const std::string& b) { return listingOrderLess(a, b); });
    return entries;
}

// Strips trailing CR, spaces and tabs, then leading spaces and tabs: "  Summer \r" becomes
// "Summer", and a blank line becomes "".
std::string trimmedLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

// A byte-wise comparison folded through std::tolower, so "Trip" and "TRIP" are equal; strings of
// different lengths are never equal.
bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

class TreeWalk {
public:
    TreeWalk(const std::string& top, const std::vector<std::string>& wildcards,
             const std::vector<std::string>& skipped, const std::string& prefix)
        : m_top(top), m_wildcards(wildcards), m_prefix(prefix) {
        // Skipped folders are matched by device and inode, so any spelling of the same folder
        // matches; a path that cannot be stat'ed is ignored.
        for (const std::string& path : skipped) {
            struct stat status {};
            if (::stat(path.c_str(), &status) == 0) {
                m_skipped.push_back({status.st_dev, status.st_ino});
            }
        }
    }

    // Adds the album (its source folder's path and name, relative, and where it is published)
    // and those below it; false when none holds pictures.
    bool visit(AlbumFolder album) {
        const std::string folder = album.path.empty() ? m_top : joinPath(m_top, album.path);
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0 &&
            std::find(m_skipped.begin(), m_skipped.end(),
                      std::pair{status.st_dev, status.st_ino}) != m_skipped.end()) {
            return false;
        }
        FolderEntries entries;
        try {
            entries = readFolder(folder, m_wildcards);
        } catch (const RunError& error) {
            // A sub-folder that cannot be read is left out with its reason, but an unreadable top
            // folder (parent below 0) fails the whole listing.
            if (album.parent < 0) {
                throw;
            }
            m_unreadable.push_back({album.path, LeftOutReason::UnreadableFolder, error.reason()});
            return false;
        }
        // The fields are copied before album is moved into the vector. The index is used instead
        // of a reference because m_albums may reallocate while children are visited.
        const int index = static_cast<int>(m_albums.size());
        const std::string path = album.path;
        const std::string galleryPath = album.galleryPath;
        const int depth = album.depth;
        album.listedPictures = entries.pictures;
        m_albums.push_back(std::move(album));
        bool holdsPictures = entries.pictures > 0;
        // Sibling names are compared without case, so albumFolderName can avoid a published name
        // that differs from another folder only in letter case.
        const auto taken = [&entries](const std::string& candidate) {
            return std::any_of(
                entries.folders.begin(), entries.folders.end(),
                [&](const std::string& other) { return sameNoCase(other, candidate); });
        };
        for (const std::string& child : entries.folders) {
            // If the child is kept it lands at this index, since a pruned child shrinks the vector
            // back before the next one is visited.
            const int childIndex = static_cast<int>(m_albums.size());
            AlbumFolder below;
            below.path = path.empty() ? child : path + "/" + child;
            below.name = child;
            below.galleryName = galleryFiles::albumFolderName(child, m_prefix, taken);
            below.galleryPath =
                galleryPath.empty() ? below.galleryName : galleryPath + "/" + below.galleryName;
            below.parent = index;
            below.depth = depth + 1;
            if (visit(std::move(below))) {
                m_albums[static_cast<std::size_t>(index)].children.push_back(childIndex);
                holdsPictures = true;
            }
        }
        // The top album is always kept, even when empty. Any other album without pictures is cut
        // off together with everything appended after it; its children have already removed
        // themselves, since a kept child would have set holdsPictures.
        if (!holdsPictures && m_albums[static_cast<std::size_t>(index)].parent >= 0) {
            m_albums.resize(static_cast<std::size_t>(index));
            return false;
        }
        // Only albums that are kept read their text file.
        readAlbumText(folder, m_albums[static_cast<std::size_t>(index)]);
        return holdsPictures;
    }

    AlbumListing take() { return {std::move(m_albums), std::move(m_unreadable)}; }

private:
    static void readAlbumText(const std::string& folder, AlbumFolder& album) {
        const std::string path = joinPath(folder, kAlbumTextName);
        // Only a regular file of the folder itself is read: a link to a private file is not.
        const FileRead read = readRegularFile(path, kMaxAlbumTextBytes, LinkPolicy::refuseLinks());
        if (read.bytes) {
            applyAlbumText(*read.bytes, album);
        }
    }

    std::string m_top;
    const std::vector<std::string>& m_wildcards;
    const std::string& m_prefix;
    std::vector<std::pair<dev_t, ino_t>> m_skipped;
    std::vector<AlbumFolder> m_albums;
    LeftOutFiles m_unreadable;
};

} // namespace

// Lines starting with "cover=" (after trimming) set the cover, the last one winning, and are taken
// out of the text. The first non-blank line becomes the title, and the lines after the blanks that
// follow it become the description. For example, "\nTrip\n\nDay one\n\ncover=a.jpg\nDay two\n"
// gives the title "Trip", the cover "a.jpg" and the description "Day one\n\nDay two". Text with no
// lines leaves the title unchanged but empties the description.
void applyAlbumText(const std::string& text, AlbumFolder& album) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        line = trimmedLine(line);
        if (line.starts_with("cover=")) {
            album.cover = trimmedLine(line.substr(6));
            continue;
        }
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) {
        ++first;
    }
    if (first < lines.size()) {
        album.title = lines[first];
        ++first;
    }
    while (first < lines.size() && lines[first].empty()) {
        ++first;
    }
    album.description.clear();
    for (std::size_t i = first; i < lines.size(); ++i) {
        album.description += (i == first ? "" : "\n") + lines[i];
    }
}

// The top folder is visited with an empty path and parent -1, so when the listing returns, index 0
// is always the top album.
AlbumListing listAlbumFolders(const std::string& sourceFolder,
                              const std::vector<std::string>& wildcards,
                              const std::vector<std::string>& skipped, const std::string& prefix) {
    TreeWalk walk(sourceFolder, wildcards, skipped, prefix);
    walk.visit(AlbumFolder{});
    return walk.take();
}

// lstat is used, so a link is never taken for the album's folder. When no folder bears the
// published name, the name without its suffix is tried, but only if it is one of the gallery's own
// names for prefix. Failing both, the published name is returned unchanged.
std::string albumSourceName(const std::string& parentFolder, const std::string& galleryName,
                            const std::string& prefix) {
    const auto isFolder = [&](const std::string& name) {
        struct stat status {};
        return ::lstat(joinPath(parentFolder, name).c_str(), &status) == 0 &&
               S_ISDIR(status.st_mode);
    };
    // A published name is never one of the gallery's own, so a folder of that very name is
    // the album's; otherwise the name was made from one of those.
    if (isFolder(galleryName)) {
        return galleryName;
    }
    const std::string own = galleryFiles::unsuffixedAlbumName(galleryName);
    if (!own.empty() && galleryFiles::isOwnName(own, prefix) && isFolder(own)) {
        return own;
    }
    return galleryName;
}

} // namespace vistrel
