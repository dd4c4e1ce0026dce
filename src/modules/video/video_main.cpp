// The clip maker's entry, built as a module that runs publishing clips load when they need
// it, so that other runs start without loading FFmpeg.

#include "make/clip_processor.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) vistrel::ClipProcessor*
vistrelMakeClipProcessor() {
    return vistrel::makeFfmpegClipProcessor().release();
}

static_assert(std::is_same_v<decltype(&vistrelMakeClipProcessor), vistrel::ClipProcessor* (*)()>);
