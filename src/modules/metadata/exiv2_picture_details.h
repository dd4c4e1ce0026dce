#pragma once

#include "collect/picture_details.h"

#include <string>

namespace vistrel {

// MetadataReader::readDetails, done with Exiv2; setUpExiv2 must have run.
PictureDetails readDetailsWithExiv2(const std::string& path);

} // namespace vistrel
