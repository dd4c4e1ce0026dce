#pragma once

#include "collect/album_tree.h"
#include "make/web_copies.h"
#include "project/project_record.h"
#include "run/run_state.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vistrel {

// What a run keeps of one album between its stages: the pictures collected (or the records
// read), the copies made of them, and what its pages published. A gallery without albums is
// one album, the top one.
struct AlbumWork {
    AlbumFolder folder;
    // The per-album part of the run's state, swapped in while the run is at this album.
    PictureCursor cursor;
    // Modify run: the pictures its records name, in file order.
    std::vector<std::string> recordPictures;
    std::map<std::string, WebCopySet> webCopies;
    std::set<std::string> publishedCopies;
    std::set<std::string> protectedNames;
    std::set<std::string> linkedNames;
    std::vector<PlacedPicture> placed;
    int pagesWritten = 0;
    // Its own pictures, once collected and copied.
    int pictureCount = 0;
    // True when it or an album below it has a picture: only those get pages.
    bool shown = false;
};

// The album's folder name joined to a name in it, relative to the gallery folder.
inline std::string inAlbum(const AlbumWork& album, const std::string& name) {
    return album.folder.galleryPath.empty() ? name : album.folder.galleryPath + "/" + name;
}

} // namespace vistrel
