#pragma once

#include <string>

namespace vistrel {

// The metadata blocks a HEIF or AVIF file declares in its item list, whether or not a
// metadata library manages to read them: Exiv2 0.27 misses the EXIF of some layouts
// (libheif's own, among them), and a block it misses must not be taken for no block.
struct HeifMetadataItems {
    bool exif = false;
    bool xmp = false;
};

// Reads the top-level boxes of the file at path; all false for a file that is no HEIF
// (no "meta" box) or cannot be read.
HeifMetadataItems heifMetadataItems(const std::string& path);

} // namespace vistrel
