#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// The kinds of picture a new run can take. All takes every kind at once.
enum class ImageKind { Jpg, Gif, Bmp, Png, Webp, Heic, Avif, All };

// The extension of copies named anew: "jpg", "gif", "bmp", "png", "webp", "heic", "avif".
// All has none of its own; each of its copies takes copyExtension of its own name.
std::string imageKindExtension(ImageKind kind);

// The extension a numbered copy of the file `name` gets: its own, in lower case, with
// "jpeg" as "jpg".
std::string copyExtension(std::string_view name);

// How the choice is called in messages: "JPG", "HEIC/HEIF", "All pictures".
std::string imageKindLabel(ImageKind kind);

// Browsers do not show these everywhere: a run takes them only when it makes web-ready
// copies, which are converted.
bool needsWebReady(ImageKind kind);

// Why pictures of kindLabel ("BMP", "HEIC/HEIF") are not taken without web-ready copies.
std::string webReadyOnlyReason(const std::string& kindLabel);
// The same, and what to do.
std::string webReadyOnlyMessage(const std::string& kindLabel);

// The wildcards of the source listing. The jpg kind also takes ".jpeg", which cameras and
// phones write as often as ".jpg", and heic ".heif". All takes every kind a run can show:
// without web-ready copies, none that needsWebReady.
std::vector<std::string> imageKindWildcards(ImageKind kind, bool webReady = false);

} // namespace vistrel
