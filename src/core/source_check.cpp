#include "source_check.h"

#include "directory_listing.h"
#include "generation_settings.h"
#include "image_kind.h"

#include <algorithm>
#include <cctype>

namespace vistrel {

std::string missingPicturesMessage(const GenerationSettings& settings) {
    const auto kind = settings.pictureKind();
    const std::string& folder = settings.sourceFolder();
    if (!kind || folder.empty() || !listFiles(folder, imageKindWildcards(*kind)).empty()) {
        return {};
    }
    std::string kindName = imageKindExtension(*kind);
    std::transform(kindName.begin(), kindName.end(), kindName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "The folder \"" + folder + "\" holds no " + kindName +
           " pictures. Choose a folder with such pictures or another picture type.";
}

} // namespace vistrel
