/*
 * Builds the text shown when the chosen source folder has no file matching the chosen picture
 * kind's wildcards; the text names that kind unless every publishable type was asked for.
 */
#include "source_check.h"

#include "directory_listing.h"
#include "generation_settings.h"
#include "image_kind.h"

namespace vistrel {

std::string missingPicturesMessage(const GenerationSettings& settings) {
    const auto kind = settings.pictureKind();
    const std::string& folder = settings.sourceFolder();
    // Short-circuiting means the folder is listed only when both a kind and a folder are set, and
    // a single matching file is enough to return the empty string.
    if (!kind || folder.empty() ||
        !listFiles(folder, imageKindWildcards(*kind, settings.webReady())).empty()) {
        return {};
    }
    if (*kind == ImageKind::All) {
        return "The folder \"" + folder +
               "\" holds no pictures of a type Vistrel can publish. Choose a folder with "
               "pictures.";
    }
    return "The folder \"" + folder + "\" holds no " + imageKindLabel(*kind) +
           " pictures. Choose a folder with such pictures or another picture type.";
}

} // namespace vistrel
