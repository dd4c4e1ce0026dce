#include "run_messages.h"

namespace vistrel {

std::string
renamedPicturesMessage(const std::vector<std::pair<std::string, std::string>>& renamedPictures) {
    std::string text = "These pictures have the name of one of the gallery's own images, so "
                       "they were published under another name:";
    for (const auto& [own, published] : renamedPictures) {
        text += "\n" + own + " -> " + published;
    }
    return text;
}

std::string metadataFallbacksMessage(int fallbacks) {
    return std::to_string(fallbacks) +
           " pictures have metadata that could not be read; their captions come from their "
           ".txt files or their names.";
}

} // namespace vistrel
