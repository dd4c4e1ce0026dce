#pragma once

#include "common/file_identity.h"
#include "make/picture_processor.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace vistrel {

// The regular files of a folder by identity, listed once: where a picture that left the
// gallery can be found again when its source is still where it was.
class PictureFolderIndex {
public:
    explicit PictureFolderIndex(std::string folder) : m_folder(std::move(folder)) {}
    // The one file of that identity; empty when there is none, or more than one.
    std::string find(const FileIdentity& identity);

private:
    std::string m_folder;
    bool m_listed = false;
    std::vector<std::pair<FileIdentity, std::string>> m_files;
};

// What earlier web-ready runs made of each published picture, so that a run over unchanged
// pictures with unchanged sizes makes no copy again, and a gallery without its originals can
// still be laid out. Keyed by the picture's published name: no path or name of the source
// folder is kept, as the file lies in the published folder.
class WebCopyCache {
public:
    struct Entry {
        FileIdentity source;
        int displayLongEdge = 0;
        int thumbWidth = 0;
        int thumbHeight = 0;
        // How the copies were made besides their sizes: their formats and the narrower
        // display widths asked for, one word (see WebCopies); empty from a cache written
        // before these were kept, which matches no current run.
        std::string recipe;
        // File names relative to the gallery folder (web/..., thumbs/..., thumbs2x/...).
        PictureOutcome outcome;
        // A clip's web copy and length; empty for a picture.
        std::string clipFile;
        double clipSeconds = 0;
    };

    // Reads the cache; a missing, damaged or older file gives an empty one. One that is no
    // regular file (a planted link or FIFO) throws RunError.
    void load(const std::string& path);

    const Entry* find(const std::string& pictureName) const;
    void put(const std::string& pictureName, const Entry& entry);

    std::string text() const;

private:
    std::map<std::string, Entry> m_entries;
};

} // namespace vistrel
