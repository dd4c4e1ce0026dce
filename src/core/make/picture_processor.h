#pragma once

#include "common/web_format.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vistrel {

// One picture to make web copies of.
struct PictureJob {
    std::string sourcePath;
    // Paths without extension; the processor adds the extension of the kind it writes.
    std::string displayStem;
    std::string thumbStem;
    std::string thumb2xStem;
    // The display copy's long edge is at most this; a smaller picture is never enlarged.
    int displayLongEdge = 1600;
    // The box, in CSS pixels, that the 1x thumbnail must fit inside.
    int thumbWidth = 0;
    int thumbHeight = 0;
    // A picture whose header claims more pixels than this, all frames together, is refused
    // before any pixel is decoded (0: no limit).
    long long maxPixels = 0;
    // The formats the display copies and the thumbnails are written in. Transparency and
    // animation are kept: a JPEG one with either is a PNG, or a GIF or WebP as the source
    // animation was (AVIF keeps the source's animation kind too); WebP and AVIF keep alpha.
    WebFormat displayFormat = WebFormat::Jpeg;
    WebFormat thumbFormat = WebFormat::Jpeg;
    // Widths of narrower display copies made besides the display copy, each only when it is
    // narrower than the display copy; written as displayStem + "-" + width.
    std::vector<int> displayWidths;
};

// A copy, with the extension of its kind, and its size (of one frame).
struct SizedCopy {
    std::string file;
    int width = 0;
    int height = 0;

    bool operator==(const SizedCopy&) const = default;
};

// Why a picture gave no copies.
enum class PictureFailure {
    None,
    // Not a regular file, unreadable, empty, cut short, damaged, or of a kind no gallery
    // shows (JPEG, PNG, GIF, WebP, HEIF, AVIF and BMP are).
    NotPicture,
    // Its header claims more pixels than the job allows or, under a limit, more memory to
    // decode than the maker's budget.
    TooLarge,
};

struct PictureOutcome {
    // False when the picture could not be decoded; failure and error say why and nothing was
    // written.
    bool ok = false;
    PictureFailure failure = PictureFailure::None;
    std::string error;
    // What the picture library said of the picture while making it (or failing to), one
    // line each: never printed, for the run to report as it sees fit.
    std::vector<std::string> warnings;
    // The original's size once its EXIF orientation is applied; one frame of an animation.
    int width = 0;
    int height = 0;
    // The files written, each with the extension of its kind: ".jpg", ".webp" or ".avif" as
    // the job asked, else ".png" for a JPEG's transparency, ".gif" or ".webp" for animation.
    std::string displayFile;
    int displayWidth = 0;
    int displayHeight = 0;
    // The narrower display copies the job asked for, narrowest first, of the display
    // copy's kind.
    std::vector<SizedCopy> narrowerDisplays;
    std::string thumbFile;
    std::string thumb2xFile;
    // The 1x size: the picture's proportions fitted in the box, at least 1 pixel each way.
    // A picture smaller than the box keeps its own size; the 2x one is twice the 1x size
    // but no larger than the original.
    int thumbWidth = 0;
    int thumbHeight = 0;
    int thumb2xWidth = 0;
    int thumb2xHeight = 0;
};

class PictureProcessor {
public:
    virtual ~PictureProcessor() = default;

    // Processes every job, several at once, and returns the outcomes in job order.
    // progress(done, total) is called on the calling thread, once for each finished picture
    // with done counting up from 1, so that it may update a window or a terminal directly;
    // an exception from it stops the run after the pictures in hand. A picture that cannot
    // be decoded gives ok=false and the others go on; failing to write an output throws
    // RunError naming the file. Output paths must not exist yet, and their folders must.
    virtual std::vector<PictureOutcome>
    process(const std::vector<PictureJob>& jobs,
            const std::function<void(int done, int total)>& progress) = 0;

    // The width and height (of one frame) of a copy made earlier, read from its header;
    // empty when the file cannot be read as a picture, or when this processor cannot tell.
    virtual std::optional<std::pair<int, int>> pixelSize(const std::string& /*path*/) {
        return std::nullopt;
    }
};

// The memory that the pictures being made at once may take together: with the program's
// own, a run stays below 400 MB.
inline constexpr std::uint64_t kPictureMemoryBudget = 350'000'000;

// A processor built on libvips that runs threads pictures at once (0: one per core), as
// many as memoryBudget allows by what their headers say. A job with a pixel limit also
// refuses (TooLarge) a picture that alone would take more than memoryBudget; without one,
// such a picture is made while no other is. It is in the library vistrel_vips, which the
// program reaches through the module below.
std::unique_ptr<PictureProcessor>
makeVipsPictureProcessor(int threads = 0, std::uint64_t memoryBudget = kPictureMemoryBudget);

// Loads the pictures module from the module folder of the data folder appFolder and makes its
// processor; throws RunError when it cannot.
std::unique_ptr<PictureProcessor> loadPictureProcessor(const std::string& appFolder);

} // namespace vistrel
