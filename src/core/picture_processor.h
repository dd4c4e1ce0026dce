#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vistrel {

// One picture to make web copies of.
struct PictureJob {
    std::string sourcePath;
    // Paths without extension; the processor adds the extension of the kind it writes. The
    // 2x thumbnail gets "@2x" before its extension.
    std::string displayStem;
    std::string thumbStem;
    // The display copy's long edge is at most this; a smaller picture is never enlarged.
    int displayLongEdge = 1600;
    // The box, in CSS pixels, that the 1x thumbnail must fit inside.
    int thumbWidth = 0;
    int thumbHeight = 0;
};

struct PictureOutcome {
    // False when the picture could not be decoded; error says why and nothing was written.
    bool ok = false;
    std::string error;
    // The original's size once its EXIF orientation is applied; one frame of an animation.
    int width = 0;
    int height = 0;
    // The files written, each with the extension of its kind: ".gif" for an animated GIF,
    // ".png" for a picture with transparency, ".jpg" for everything else.
    std::string displayFile;
    int displayWidth = 0;
    int displayHeight = 0;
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
};

// A processor built on libvips that runs threads pictures at once (0: one per core). It is
// in the library vistrel_vips, which the program reaches through the module below.
std::unique_ptr<PictureProcessor> makeVipsPictureProcessor(int threads = 0);

// The module that holds the libvips processor, in the program's module folder.
inline constexpr char kPicturesModuleName[] = "vistrel_pictures.so";

// Loads that module from the module folder of the data folder appFolder and makes its
// processor; throws RunError when it cannot.
std::unique_ptr<PictureProcessor> loadPictureProcessor(const std::string& appFolder);

} // namespace vistrel
