#pragma once

#include "collect/picture_metadata.h"

#include <string>

namespace vistrel {

// MetadataReader::removePlace and carriesPlace, done with Exiv2; setUpExiv2 must have run.
PlaceRemoval removePlaceWithExiv2(const std::string& path);
bool carriesPlaceWithExiv2(const std::string& path);

} // namespace vistrel
