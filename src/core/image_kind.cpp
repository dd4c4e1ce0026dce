#include "image_kind.h"

#include "generation_settings.h"

namespace vistrel {

std::optional<ImageKind> chosenImageKind(const GenerationSettings& settings) {
    std::optional<ImageKind> kind;
    if (settings.chkjpg() != 0) {
        kind = ImageKind::Jpg;
    }
    if (settings.chkgif() != 0) {
        kind = ImageKind::Gif;
    }
    if (settings.chkbmp() != 0) {
        kind = ImageKind::Bmp;
    }
    return kind;
}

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
