#pragma once

#include <string>

namespace vistrel {

class GenerationSettings;

// The options of a gallery that its project records do not hold, kept in a small file beside
// the project: PREFIX.options, plain `key=value` lines. A project without one is classic.
struct GalleryOptions {
    bool webReady = false;
    int displaySize = 1600;
    bool publishOriginals = true;

    bool operator==(const GalleryOptions&) const = default;
};

// PREFIX.options for the project file PREFIX.pdx (any path).
std::string galleryOptionsPath(const std::string& projectPath);

// The file's text: a comment line, then one `key=value` line per option.
std::string formatGalleryOptions(const GalleryOptions& options);

// Reads the options beside a project; a missing file gives the classic defaults. Unknown
// keys and comment lines are passed over (later versions add keys); a value that cannot be
// read throws RunError naming the file and the line.
GalleryOptions readGalleryOptions(const std::string& path);

GalleryOptions galleryOptionsOf(const GenerationSettings& settings);
void applyGalleryOptions(const GalleryOptions& options, GenerationSettings& settings);

} // namespace vistrel
