#include "album_tree.h"

#include "directory_listing.h"
#include "path_helpers.h"
#include "regular_file.h"
#include "run_error.h"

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

struct FolderEntries {
    std::vector<std::string> folders;
    int pictures = 0;
};

// The visible sub-folders of folder (never a link to one) and whether it holds a picture.
FolderEntries readFolder(const std::string& folder, const std::vector<std::string>& wildcards) {
    FolderEntries entries;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        const int error = errno;
        throw RunError("The folder \"" + folder + "\" cannot be read: " + std::strerror(error) +
                           ".",
                       folder, std::strerror(error));
    }
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.') {
            continue;
        }
        // The entry's kind as the folder tells it, asked of the file itself only where the
        // file system does not say; a link is never followed.
        bool folder = entry->d_type == DT_DIR;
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
    std::sort(entries.folders.begin(), entries.folders.end(),
              [](const std::string& a, const std::string& b) { return listingOrderLess(a, b); });
    return entries;
}

std::string trimmedLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

class TreeWalk {
public:
    TreeWalk(const std::string& top, const std::vector<std::string>& wildcards,
             const std::vector<std::string>& skipped)
        : m_top(top), m_wildcards(wildcards) {
        for (const std::string& path : skipped) {
            struct stat status {};
            if (::stat(path.c_str(), &status) == 0) {
                m_skipped.push_back({status.st_dev, status.st_ino});
            }
        }
    }

    // Adds the album at path (relative) and those below it; false when none holds pictures.
    bool visit(const std::string& path, const std::string& name, int parent, int depth) {
        const std::string folder = path.empty() ? m_top : joinPath(m_top, path);
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0 &&
            std::find(m_skipped.begin(), m_skipped.end(),
                      std::pair{status.st_dev, status.st_ino}) != m_skipped.end()) {
            return false;
        }
        const FolderEntries entries = readFolder(folder, m_wildcards);
        const int index = static_cast<int>(m_albums.size());
        AlbumFolder album;
        album.path = path;
        album.name = name;
        album.parent = parent;
        album.depth = depth;
        album.listedPictures = entries.pictures;
        m_albums.push_back(std::move(album));
        bool holdsPictures = entries.pictures > 0;
        for (const std::string& child : entries.folders) {
            const int childIndex = static_cast<int>(m_albums.size());
            if (visit(path.empty() ? child : path + "/" + child, child, index, depth + 1)) {
                m_albums[static_cast<std::size_t>(index)].children.push_back(childIndex);
                holdsPictures = true;
            }
        }
        if (!holdsPictures && parent >= 0) {
            m_albums.resize(static_cast<std::size_t>(index));
            return false;
        }
        readAlbumText(folder, m_albums[static_cast<std::size_t>(index)]);
        return holdsPictures;
    }

    std::vector<AlbumFolder> take() { return std::move(m_albums); }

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
    std::vector<std::pair<dev_t, ino_t>> m_skipped;
    std::vector<AlbumFolder> m_albums;
};

} // namespace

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

std::vector<AlbumFolder> listAlbumFolders(const std::string& sourceFolder,
                                          const std::vector<std::string>& wildcards,
                                          const std::vector<std::string>& skipped) {
    TreeWalk walk(sourceFolder, wildcards, skipped);
    walk.visit("", "", -1, 0);
    return walk.take();
}

} // namespace vistrel
