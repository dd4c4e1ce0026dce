#pragma once

#include <string>

namespace vistrel {

class GenerationSettings;

// Before a new run: what to tell the user when the source folder holds no picture of the
// chosen kind (a run would make an empty gallery); empty when it holds one, or when the
// settings name no folder or kind yet (validateSettings speaks of those). Throws RunError
// when the folder cannot be read.
std::string missingPicturesMessage(const GenerationSettings& settings);

} // namespace vistrel
