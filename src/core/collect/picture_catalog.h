#pragma once

#include "collect/directory_listing.h"
#include "collect/picture_metadata.h"
#include "collect/picture_order.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

struct CatalogEntry {
    std::string name;
    // Where the picture is read (see SourceFile).
    std::string path;
    // Plain text from the picture or its .txt file; empty when the caption is the file name.
    std::string caption;
};

struct PictureCatalog {
    std::vector<CatalogEntry> entries;
    // Pictures whose metadata could not be read and gave no caption, so that their caption
    // came from the next source.
    int metadataFallbacks = 0;
};

// The pictures of a new run in the order it places them, each with the caption read from it
// when captions come from the pictures: the first of the metadata's caption (see
// PictureMetadata), the text of "NAME.txt" or "STEM.txt" beside the picture (a regular file
// of the folder, or a link to one inside it), and otherwise none. files come in listing
// order. reader() is called only when metadata is needed, once. Video clips are no pictures
// to the metadata reader: their captions come from their text files alone, and their dates
// from clipRecordedAt(path) (when given) or else their modification time.
using ClipRecordedAt = std::function<std::optional<std::int64_t>(const std::string& path)>;
PictureCatalog catalogPictures(const std::string& folder, std::vector<SourceFile> files,
                               PictureOrder order, CaptionSource captions,
                               const std::function<MetadataReader&()>& reader,
                               const ClipRecordedAt& clipRecordedAt = {});

} // namespace vistrel
