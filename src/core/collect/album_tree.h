#pragma once

#include "common/left_out_file.h"

#include <string>
#include <vector>

namespace vistrel {

// One folder of the source tree that becomes an album: it holds pictures, or a folder below
// it does.
struct AlbumFolder {
    // Relative to the top of the tree, '/' between folders; empty for the top album.
    std::string path;
    // The folder's own name; empty for the top album.
    std::string name;
    // Where the album is published, relative to the gallery folder, and the last part of
    // that: the folder's own path and name, but for a folder named like one of the gallery's
    // own files (see galleryFiles::albumFolderName).
    std::string galleryPath;
    std::string galleryName;
    // From album.txt: the first line, the lines after it, and a `cover=NAME` line's name.
    std::string title;
    std::string description;
    std::string cover;
    // Index of the album that holds this one in the list; -1 for the top album.
    int parent = -1;
    int depth = 0;
    // Files in the folder itself named like pictures, as the walk found them.
    int listedPictures = 0;
    // Indexes of the albums directly below, in listing order.
    std::vector<int> children;
};

// The file in an album's folder that gives its title, description and cover.
inline constexpr const char* kAlbumTextName = "album.txt";

// The albums of a source tree, and the folders below its top that could not be read.
struct AlbumListing {
    std::vector<AlbumFolder> albums;
    // Each by its path relative to the top, with the system's reason.
    LeftOutFiles unreadable;
};

// The albums of the tree under sourceFolder, the top one first, each before the albums below
// it and those in listing order. A folder is an album when it or a folder below it holds a
// file matching one of the wildcards. Hidden folders (a leading '.'), links to folders and
// the folders named in skipped (absolute paths, such as a gallery written inside the tree)
// are passed over, so that no folder is visited twice and no loop is followed. The top album
// is always listed; a folder below it that cannot be read (a drive's lost+found, another
// user's folder) is left out with what is below it. prefix is the gallery's file prefix,
// which decides the names albums are published under. A top folder that cannot be read
// throws RunError.
AlbumListing listAlbumFolders(const std::string& sourceFolder,
                              const std::vector<std::string>& wildcards,
                              const std::vector<std::string>& skipped, const std::string& prefix);

// The name of the folder of parentFolder (a source folder) whose album is published as
// galleryName: a folder of that name, else the folder whose name was suffixed to give it;
// galleryName itself when neither is there.
std::string albumSourceName(const std::string& parentFolder, const std::string& galleryName,
                            const std::string& prefix);

// Reads album.txt's text into the album: the first line is the title, `cover=NAME` names the
// cover picture, and the other lines are the description. Surrounding blank lines go.
void applyAlbumText(const std::string& text, AlbumFolder& album);

} // namespace vistrel
