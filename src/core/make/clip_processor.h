#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

// What a clip's header says of it.
struct ClipInfo {
    // In seconds; 0 when the container does not say.
    double duration = 0;
    // The size a viewer sees: the stored size with the display rotation applied.
    int width = 0;
    int height = 0;
    // Clockwise degrees (0, 90, 180 or 270) that turn the stored frames upright.
    int rotation = 0;
    // The libraries' short names: "h264", "vp9", "mjpeg"; "aac"; the container's "mov,mp4,...".
    std::string videoCodec;
    std::string audioCodec;
    std::string container;
    // The recording time as seconds of its local wall-clock time (see wallClockSeconds);
    // empty when the clip does not say.
    std::optional<std::int64_t> recordedAt;
    // Frames of the video stream, counted or estimated from the duration; at least 1.
    std::int64_t frames = 1;
    // Whether the file's own metadata names a place (QuickTime or ISO 6709 location, GPS)
    // or a device serial number: what the web copy never carries.
    bool carriesPlace = false;
    // Whether it holds a track besides its sound and moving pictures: subtitles, data (drones
    // write their position in one), attachments or a cover picture. What such a track says
    // cannot be told, so an original with one is treated as naming a place. A timecode
    // track, which holds only a time, is not counted.
    bool otherTracks = false;
};

// One clip to publish.
struct ClipJob {
    std::string sourcePath;
    // Paths without extension: the copy gets ".mp4", the poster frame ".jpg".
    std::string copyStem;
    std::string posterStem;
    // The copy's long edge is at most this; a smaller clip is never enlarged. An encoded copy
    // also has at most 1920 x 1080 pixels' worth, what its encode may take beside the decoder.
    int displayLongEdge = 1600;
    // A clip whose header claims frames of more pixels than this is refused before any frame
    // is decoded (0: no limit).
    long long maxPixels = 0;
};

struct ClipOutcome {
    // False when the clip could not be read or decoded; error says why and nothing was
    // left behind. tooLarge tells a clip refused for the size of its frames, or for the
    // memory decoding them takes.
    bool ok = false;
    bool tooLarge = false;
    std::string error;
    ClipInfo info;
    // The web copy: H.264 (yuv420p) and AAC in MP4, its index first, upright, carrying no
    // metadata but the title and the creation time, no SEI user data (where cameras write
    // their serial numbers) and no track but its video and sound.
    std::string copyFile;
    int copyWidth = 0;
    int copyHeight = 0;
    // True when the clip's own streams were copied without encoding them again.
    bool remuxed = false;
    // An upright JPEG of a frame about a second in, at the copy's size.
    std::string posterFile;
};

// How far the run is: `clip` of `clips` is being made (counting from 1), and `frames` of its
// `totalFrames` are done. Called on the calling thread, often enough that an exception
// thrown from it (the run's Stop) ends a long encode within a fraction of a second.
using ClipProgress =
    std::function<void(int clip, int clips, std::int64_t frames, std::int64_t totalFrames)>;

class ClipProcessor {
public:
    virtual ~ClipProcessor() = default;

    // What the header of the clip at path says; empty when it is no clip the libraries can
    // read, or when its frames have more than maxPixels pixels (0: no limit), with the reason
    // in *error when error is given. Only a file of the kinds collected (MP4, QuickTime,
    // Matroska, WebM, AVI, MPEG-TS) is read, and never another file it names.
    virtual std::optional<ClipInfo> probe(const std::string& path, long long maxPixels,
                                          std::string* error) = 0;

    // Makes the copy and the poster of every job, one clip after another (each within a
    // memory budget that keeps a run below 400 MB), and returns the outcomes in job order. A
    // clip that cannot be read, or is too large, gives ok=false and the others go on; an
    // exception from progress removes the files of the clip in hand and passes on. Failing to
    // write an output throws RunError naming the file.
    virtual std::vector<ClipOutcome> process(const std::vector<ClipJob>& jobs,
                                             const ClipProgress& progress) = 0;
};

// The FFmpeg processor; in the library vistrel_ffmpeg, which the program reaches through
// the module below.
std::unique_ptr<ClipProcessor> makeFfmpegClipProcessor();

// Loads the clip module from the module folder of the data folder appFolder and makes its
// processor; throws RunError when it cannot.
std::unique_ptr<ClipProcessor> loadClipProcessor(const std::string& appFolder);

} // namespace vistrel
