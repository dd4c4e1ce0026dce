#pragma once

#include "collect/picture_metadata.h"
#include "collect/picture_order.h"
#include "common/page_layout.h"
#include "common/web_format.h"

#include <optional>
#include <string>

namespace vistrel {

struct RunRequest;

// The options of a gallery that its project records do not hold, kept in a small file beside
// the project: PREFIX.options, plain `key=value` lines. A project without one is classic.
struct GalleryOptions {
    bool webReady = false;
    int displaySize = 1600;
    bool publishOriginals = false;
    bool keepLocation = false;
    CaptionSource captions = CaptionSource::FileName;
    PictureOrder order = PictureOrder::Name;
    // The layout the gallery was made with; empty when the file does not say (no file, or one
    // written before the layout was kept), so that opening it leaves the current choice.
    std::optional<PageLayout> perPage;
    std::optional<double> scale;
    // Every folder under the source that holds pictures is an album.
    bool albums = false;
    // Web-ready: the video clips are published among the pictures.
    bool videos = false;
    // Web-ready: the pages' look, and how they lay out their pictures.
    std::string theme = "classic";
    PictureGrid grid = PictureGrid::Rows;
    // Web-ready: how each picture was taken is shown; the address the gallery is published
    // at (empty: none). Written only when set, so other galleries' files stay as they were.
    bool pictureDetails = false;
    std::string baseUrl{};
    // Web-ready: the display copies' format.
    WebFormat webFormat = WebFormat::Jpeg;
    // Web-ready: the language of the pages' words; written only when not English.
    std::string language = "en";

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

// Whether a gallery made with these options needs an options file at all: web-ready pages,
// captions or order from the pictures, or a layout other than 2 per page at scale 1.
bool differsFromClassic(const GalleryOptions& options);

// The command-line and options-file words of the two settings, and back; empty for a word
// that names none.
std::string captionSourceWord(CaptionSource source);
std::optional<CaptionSource> captionSourceFromWord(const std::string& word);
std::string pictureOrderWord(PictureOrder order);
std::optional<PictureOrder> pictureOrderFromWord(const std::string& word);
std::string webFormatWord(WebFormat format);
std::optional<WebFormat> webFormatFromWord(const std::string& word);

// The options a run of this request writes beside its project.
GalleryOptions galleryOptionsOf(const RunRequest& request);

} // namespace vistrel
