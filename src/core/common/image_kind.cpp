/*
 * Maps each image kind to the extension, label, messages and source-listing wildcards a run uses,
 * taking a kind's word and label from kKindWords. It also derives the lower-case extension a
 * copied file keeps from its own name. Only the All kind gathers the wildcards of the single
 * kinds, leaving out those that need web-ready copies unless these are made.
 */
#include "common/image_kind.h"

#include "common/choice_words.h"

#include <array>

namespace vistrel {

namespace {

// Every kind but All, in the order the All case lists their wildcards.
constexpr std::array kSingleKinds = {ImageKind::Jpg, ImageKind::Gif,  ImageKind::Bmp,
                                     ImageKind::Png, ImageKind::Webp, ImageKind::Heic,
                                     ImageKind::Avif};

// Only A-Z are folded, so bytes of other scripts pass unchanged and the result does not depend on
// the locale.
char lowerAscii(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

} // namespace

std::string imageKindExtension(ImageKind kind) {
    // A kind's word is its extension; All has none and its copies keep their own.
    return kind == ImageKind::All ? "jpg" : wordOf(kKindWords, kind);
}

std::string copyExtension(std::string_view name) {
    // The last dot counts, so "a.b.JPEG" gives "jpeg" and then "jpg"; a name without a dot, or
    // ending in one, gives an empty extension.
    const auto point = name.rfind('.');
    std::string extension;
    if (point != std::string_view::npos) {
        for (const char letter : name.substr(point + 1)) {
            extension += lowerAscii(letter);
        }
    }
    return extension == "jpeg" ? "jpg" : extension;
}

std::string imageKindLabel(ImageKind kind) {
    for (const ChoiceWord<ImageKind>& choice : kKindWords) {
        if (choice.value == kind) {
            return choice.label;
        }
    }
    // A kind that kKindWords lacks gets an empty label.
    return {};
}

bool needsWebReady(ImageKind kind) {
    return kind == ImageKind::Bmp || kind == ImageKind::Heic;
}

std::string webReadyOnlyReason(const std::string& kindLabel) {
    return kindLabel + " pictures are not shown by every browser, so they are published only "
                       "as web-ready copies.";
}

std::string webReadyOnlyMessage(const std::string& kindLabel) {
    return webReadyOnlyReason(kindLabel) +
           " Turn on web-ready pictures, or choose another picture type.";
}

std::vector<std::string> imageKindWildcards(ImageKind kind, bool webReady) {
    switch (kind) {
    case ImageKind::Jpg:
        return {"*.jpg", "*.jpeg"};
    case ImageKind::Heic:
        return {"*.heic", "*.heif"};
    // Without web-ready copies this gives *.jpg *.jpeg *.gif *.png *.webp *.avif; with them,
    // *.bmp, *.heic and *.heif join in kind order.
    case ImageKind::All: {
        std::vector<std::string> wildcards;
        for (const ImageKind single : kSingleKinds) {
            if (webReady || !needsWebReady(single)) {
                // No single kind reads webReady, so the default is enough here.
                const auto own = imageKindWildcards(single);
                wildcards.insert(wildcards.end(), own.begin(), own.end());
            }
        }
        return wildcards;
    }
    default:
        // Single kinds with one extension take "*." and their word, e.g. Png gives "*.png".
        return {"*." + imageKindExtension(kind)};
    }
}

} // namespace vistrel
