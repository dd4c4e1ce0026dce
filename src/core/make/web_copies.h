#pragma once

#include "common/left_out_file.h"
#include "common/page_layout.h"
#include "make/clip_processor.h"
#include "make/picture_processor.h"
#include "make/web_copy_cache.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vistrel {

class RunHost;
class FileStage;

// One published picture of a web-ready run, before its copies are made.
struct WebCopyRequest {
    // Its name in the gallery (the published original's name, whether or not originals are
    // published), and the file its pixels are read from: the source picture in a new run,
    // the gallery's original in a modify run; empty when there is none.
    std::string name;
    std::string sourcePath;
    // The name the user knows it by, for messages: its name in the source folder.
    std::string shownName;
};

// A name's stem, unique among the stems used before, and now used: a.jpg and a.jpeg would
// both be "a", and the second is "a-1".
std::string uniqueStem(const std::string& name, std::set<std::string>& used);

// The widths of the narrower display copies beside each display copy, for screens that
// need fewer pixels; a picture gets those narrower than its display copy.
inline constexpr int kNarrowerDisplayWidths[] = {800, 1600};
// Thumbnails are WebP whatever the display copies are: every current browser shows it, and
// they are a good third smaller than JPEGs.
inline constexpr WebFormat kThumbnailFormat = WebFormat::Webp;

// A display copy's stem, unique among the stems used before with those of its narrower
// copies (STEM-800...), and now used with them: "a-800.jpg" beside "a.jpg" is "a-800-1".
std::string uniqueCopyStem(const std::string& name, std::set<std::string>& used);

// How a run makes its copies besides their sizes, as the copies cache keeps it: the display
// and thumbnail formats and the narrower widths, e.g. "jpeg/webp/800,1600".
std::string copyRecipe(WebFormat displayFormat);

// What the run needs to make the copies.
struct WebCopyPlan {
    std::string galleryFolder;
    std::string prefix;
    // A modify run's recorded pictures' folder, where an original the gallery lacks may still
    // be, the same size and time; empty in a new run.
    std::string recordedSourceFolder;
    PictureBox thumbBox{1, 1};
    int displaySize = 1600;
    WebFormat displayFormat = WebFormat::Jpeg;
    long long maxPixels = 0;
    // In a run of several albums, the pictures of the albums before this one and of them all,
    // so that progress counts on across albums; a total of 0 counts this album alone.
    int progressBefore = 0;
    int progressTotal = 0;
};

// The copies of one picture, file names relative to the gallery folder.
struct WebCopySet {
    PictureOutcome outcome;
    // Where the original's bytes are, for a run that publishes originals: the source file,
    // the gallery's own original, or one found again in the recorded pictures' folder.
    std::string originalPath;
    // Whether the gallery publishes the original beside the copies.
    bool originalPublished = false;
    // A video clip's web copy (relative to the gallery folder) and its length in seconds;
    // the outcome's display copy is then its poster frame. Empty for a picture.
    std::string clipFile;
    double clipSeconds = 0;
};

// The make stage of a web-ready run: the display copy and both thumbnails of every picture,
// reused from the copies cache while the picture and the sizes are unchanged, made in
// parallel otherwise. A video clip (by its name) gets a web copy and a poster frame from the
// clip processor, and the poster its display copy and thumbnails like a picture. A gallery
// without originals is laid out again from its copies; a picture or clip that cannot be read
// is left out and said, never published.
class WebCopies {
public:
    WebCopies(const WebCopyPlan& plan, RunHost& host, FileStage& staging,
              PictureProcessor& processor);

    // The copies of each request, in order; empty for a picture left out (see leftOut()).
    // Throws RunError naming the pictures when a modify run finds neither the copies nor the
    // picture of some of them.
    std::vector<std::optional<WebCopySet>> make(const std::vector<WebCopyRequest>& requests);

    // Where clips are made; asked for only when there are clips to make.
    void setClipProcessor(std::function<ClipProcessor&()> clips) { m_clips = std::move(clips); }

    const LeftOutFiles& leftOut() const { return m_leftOut; }
    // Every copy the gallery will hold and the cache file: what the run publishes of them.
    const std::set<std::string>& publishedFiles() const { return m_published; }
    // The long edge display copies are made at: never smaller than the largest thumbnail.
    int displayLongEdge() const;

private:
    bool cachedCopiesHold(const WebCopyCache::Entry& entry);
    // Makes the clips among toMake, their posters under stems no copy has; takes out of toMake
    // those that cannot be read and points the others' pixel sources at their posters.
    void makeClips(const std::vector<WebCopyRequest>& requests, std::vector<std::size_t>& toMake,
                   const std::vector<std::string>& stems, std::set<std::string>& usedStems,
                   std::vector<std::string>& pixelSources,
                   std::vector<std::optional<WebCopySet>>& sets);

    WebCopyPlan m_plan;
    RunHost& m_host;
    FileStage& m_staging;
    PictureProcessor& m_processor;
    std::function<ClipProcessor&()> m_clips;
    LeftOutFiles m_leftOut;
    std::set<std::string> m_published;
    PictureFolderIndex m_recorded;
};

} // namespace vistrel
