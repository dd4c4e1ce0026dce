// The metadata reader's entry, built as a module that runs load only when they read
// captions or dates from the pictures, so that other runs start without loading Exiv2.

#include "collect/picture_metadata.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) vistrel::MetadataReader*
vistrelMakeMetadataReader() {
    return vistrel::makeExiv2MetadataReader().release();
}

static_assert(std::is_same_v<decltype(&vistrelMakeMetadataReader), vistrel::MetadataReader* (*)()>);
