#pragma once

#include "av_handles.h"
#include "clip_processor.h"

#include <string>

namespace vistrel {

// A clip opened for reading: its container, the streams a web copy takes from it and what
// its header says.
struct ClipSource {
    InputFile input;
    int videoIndex = -1;
    // -1 when the clip has no sound, or none that can be decoded.
    int audioIndex = -1;
    ClipInfo info;
    // The frames' size as stored, before the rotation and in stored pixels, which may be
    // narrower than square ones (info has the size a viewer sees).
    int storedWidth = 0;
    int storedHeight = 0;

    AVStream* video() const { return input->streams[videoIndex]; }
    AVStream* audio() const { return audioIndex < 0 ? nullptr : input->streams[audioIndex]; }
};

// Opens the clip and reads its header; throws ClipUnreadable when it has no video stream
// that FFmpeg can decode.
ClipSource openClip(const std::string& path);

// A decoder for the stream, using every core; throws ClipUnreadable when there is none.
CodecContext openDecoder(const AVStream* stream);

} // namespace vistrel
