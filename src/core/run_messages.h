#pragma once

#include "left_out_file.h"

#include <string>
#include <utility>
#include <vector>

namespace vistrel {

// What a finished run tells the user besides its table of contents.

// Pictures published under another name than their own, as (own name, published name).
std::string
renamedPicturesMessage(const std::vector<std::pair<std::string, std::string>>& renamedPictures);

// Pictures whose metadata could not be read, so that their caption came from the next source.
std::string metadataFallbacksMessage(int fallbacks);

// Files of the source folder a run did not publish, one sentence per reason, naming a few.
std::string leftOutMessage(const LeftOutFiles& files, long long maxPixels);

} // namespace vistrel
