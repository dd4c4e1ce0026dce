#pragma once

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

// The albums of the tree under sourceFolder, the top one first, each before the albums below
// it and those in listing order. A folder is an album when it or a folder below it holds a
// file matching one of the wildcards. Hidden folders (a leading '.'), links to folders and
// the folders named in skipped (absolute paths, such as a gallery written inside the tree)
// are passed over, so that no folder is visited twice and no loop is followed. The top album
// is always listed. Folders that cannot be read throw RunError.
std::vector<AlbumFolder> listAlbumFolders(const std::string& sourceFolder,
                                          const std::vector<std::string>& wildcards,
                                          const std::vector<std::string>& skipped);

// Reads album.txt's text into the album: the first line is the title, `cover=NAME` names the
// cover picture, and the other lines are the description. Surrounding blank lines go.
void applyAlbumText(const std::string& text, AlbumFolder& album);

} // namespace vistrel
