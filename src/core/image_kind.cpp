/*
 * Maps a picture kind to the extension of new copies and to the wildcards of the source listing;
 * jpg is the fallback extension and the only kind with two wildcards.
 */
#include "image_kind.h"

namespace vistrel {

std::string imageKindExtension(ImageKind kind) {
    switch (kind) {
    case ImageKind::Gif:
        return "gif";
    case ImageKind::Bmp:
        return "bmp";
    case ImageKind::Jpg:
        break;
    }
    return "jpg";
}

std::vector<std::string> imageKindWildcards(ImageKind kind) {
    if (kind == ImageKind::Jpg) {
        return {"*.jpg", "*.jpeg"};
    }
    return {"*." + imageKindExtension(kind)};
}

} // namespace vistrel
