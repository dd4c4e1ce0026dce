#pragma once

#include "clip_source.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vistrel {

struct ClipCopyResult {
    int width = 0;
    int height = 0;
    bool remuxed = false;
};

// Called with the video frames done so far.
using FramesDone = std::function<void(std::int64_t frames)>;

// True when the clip's own streams play in every browser as they are: H.264 (yuv420p) and
// AAC or no sound, in the MP4 family, upright, of square pixels and within the long edge.
bool playsAsItIs(const ClipSource& clip, int longEdge);

// Writes the web copy at copyPath (H.264 and AAC in MP4, index first, upright, at most
// longEdge) and the poster frame at posterPath, remuxing when the clip plays as it is.
// Throws ClipUnreadable when the clip cannot be decoded, RunError when a file cannot be
// written; what framesDone throws passes on. Leaves removing half-written files to the
// caller.
ClipCopyResult makeClipCopy(ClipSource& clip, const std::string& copyPath,
                            const std::string& posterPath, int longEdge,
                            const FramesDone& framesDone);

} // namespace vistrel
