#pragma once

#include "common/choices.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// Letters compared without case (ASCII), runs of digits compared as numbers; names equal
// that way fall back to the listing order, so that the order is total.
bool naturalLess(std::string_view left, std::string_view right);

struct DatedName {
    std::string name;
    // When the picture was taken (EXIF), else when the file was last changed, as
    // wall-clock seconds; empty when neither is known.
    std::optional<std::int64_t> time;
    // Where the caller keeps the rest of what it knows of the picture.
    std::size_t index = 0;
};

// Earliest first, pictures without a time last; equal times by natural name.
void sortByDate(std::vector<DatedName>& pictures);

} // namespace vistrel
