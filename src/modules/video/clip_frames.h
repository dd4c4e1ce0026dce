#pragma once

#include "av_handles.h"

#include <string>
#include <utility>

namespace vistrel {

// The copy's upright size: the clip's upright size fitted in longEdge, never enlarged, each
// side even as 4:2:0 chroma needs.
std::pair<int, int> copySize(int width, int height, int longEdge);

// Turns decoded frames into upright yuv420p frames of the copy's size: scaled while still
// stored sideways, which turns fewer pixels, then turned.
class FrameShaper {
public:
    FrameShaper(int rotation, int copyWidth, int copyHeight);

    // A new frame; its pts is the decoded frame's. Throws ClipUnreadable when the decoded
    // frame cannot be converted.
    Frame shape(const AVFrame* decoded);

private:
    Frame newPicture(int width, int height) const;

    SwsContext* m_scaler = nullptr;
    Scaler m_scalerOwner;
    int m_rotation;
    int m_width;
    int m_height;
};

// Writes the upright frame as a full-range JPEG at path; throws RunError when the file
// cannot be written.
void writePoster(const AVFrame* upright, const std::string& path);

} // namespace vistrel
