#pragma once

#include "av_handles.h"
#include "clip_memory.h"
#include "make/clip_processor.h"

#include <memory>
#include <string>

namespace vistrel {

// Whether the clip's container has opened its one file, and how FFmpeg opens files.
struct ClipOpening {
    bool opened = false;
    int (*defaultOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;
};

// A clip opened for reading: its container, the streams a web copy takes from it and what
// its header says.
struct ClipSource {
    // Before the input, which uses it until it is closed.
    std::unique_ptr<ClipOpening> opening;
    InputFile input;
    int videoIndex = -1;
    // -1 when the clip has no sound, or none that can be decoded.
    int audioIndex = -1;
    ClipInfo info;
    // The frames' size as stored, before the rotation and in stored pixels, which may be
    // narrower than square ones (info has the size a viewer sees).
    int storedWidth = 0;
    int storedHeight = 0;
    // The run's limit of a frame's pixels (0: none).
    long long maxPixels = 0;

    AVStream* video() const { return input->streams[videoIndex]; }
    AVStream* audio() const { return audioIndex < 0 ? nullptr : input->streams[audioIndex]; }
};

// Opens the clip and reads its header with the demuxer of its kind alone, reading no other
// file; throws ClipUnreadable when it is of another kind, has no video stream that FFmpeg
// can decode, or (too large) frames of more than maxPixels pixels (0: no limit). No frame
// larger than kProbeDecodePixels is decoded.
ClipSource openClip(const std::string& path, long long maxPixels);

// A decoder for the stream, using every core; throws ClipUnreadable when there is none. A
// video decoder refuses frames of more than maxPixels (0: no limit) and, given a budget,
// holds its frames within it with threads to match, or throws ClipUnreadable (too large)
// when it cannot.
CodecContext openDecoder(const AVStream* stream, long long maxPixels = 0,
                         FrameBudget* budget = nullptr);

} // namespace vistrel
