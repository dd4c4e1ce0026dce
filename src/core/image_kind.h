#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vistrel {

class GenerationSettings;

enum class ImageKind { Jpg, Gif, Bmp };

// The kind the three check boxes choose: they are tested jpg, gif, bmp, and a later box
// that counts (any value but 0) overrides an earlier one. Empty when none counts.
std::optional<ImageKind> chosenImageKind(const GenerationSettings& settings);

// "jpg", "gif" or "bmp": the extension of copies named anew.
std::string imageKindExtension(ImageKind kind);

// The wildcards of the source listing. The jpg kind also takes ".jpeg", which cameras and
// phones write as often as ".jpg".
std::vector<std::string> imageKindWildcards(ImageKind kind);

} // namespace vistrel
