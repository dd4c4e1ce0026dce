#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vistrel {

enum class ImageKind { Jpg, Gif, Bmp };

// "jpg", "gif" or "bmp": the extension of copies named anew.
std::string imageKindExtension(ImageKind kind);

// The wildcards of the source listing. The jpg kind also takes ".jpeg", which cameras and
// phones write as often as ".jpg".
std::vector<std::string> imageKindWildcards(ImageKind kind);

} // namespace vistrel
