// The picture maker's entry, built as a module that web-ready runs load when they need it,
// so that classic runs start without loading libvips.

#include "make/picture_processor.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) vistrel::PictureProcessor*
vistrelMakePictureProcessor() {
    return vistrel::makeVipsPictureProcessor().release();
}

static_assert(
    std::is_same_v<decltype(&vistrelMakePictureProcessor), vistrel::PictureProcessor* (*)()>);
