#pragma once

#include "collect/album_tree.h"
#include "collect/picture_details.h"
#include "common/project_record.h"
#include "make/web_copies.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vistrel {

// What a run keeps of one album between its stages: the pictures collected (or the records
// read) and the copies made of them. A gallery without albums is one album, the top one.
struct AlbumWork {
    AlbumFolder folder;
    // New run: the pictures' names in the gallery, in the order they are placed, the files
    // they were copied from and the captions they give themselves (plain text; empty: their
    // file name).
    std::vector<std::string> pictures;
    std::vector<std::string> sources;
    std::vector<std::string> captions;
    // Modify run: its records in file order, and the pictures they name.
    std::vector<ProjectRecord> records;
    std::vector<std::string> recordPictures;
    std::map<std::string, WebCopySet> webCopies;
    std::set<std::string> publishedCopies;
    // Files of the source folder that lie in the gallery folder: never written over.
    std::set<std::string> protectedNames;
    // How each picture was taken, for galleries that show it.
    std::map<std::string, std::vector<PictureDetail>> details;
    // Its own pictures, once collected and copied.
    int pictureCount = 0;
    // True when it or an album below it has a picture: only those get pages.
    bool shown = false;

    // The names of its pictures: the records' in a modify run, else the collected ones.
    const std::vector<std::string>& names() const {
        return recordPictures.empty() ? pictures : recordPictures;
    }
};

// The album's folder name joined to a name in it, relative to the gallery folder.
inline std::string inAlbum(const AlbumFolder& folder, const std::string& name) {
    return folder.galleryPath.empty() ? name : folder.galleryPath + "/" + name;
}
inline std::string inAlbum(const AlbumWork& album, const std::string& name) {
    return inAlbum(album.folder, name);
}

} // namespace vistrel
