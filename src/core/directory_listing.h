#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// True when name matches the wildcard ('*' any run of characters, '?' any one), ignoring
// the letter case of ASCII letters.
bool wildcardMatch(std::string_view wildcard, std::string_view name);

// The one order in which every listing delivers names: ASCII letters folded to upper case,
// compared byte by byte; names equal that way are ordered by their plain bytes.
bool listingOrderLess(std::string_view left, std::string_view right);

// The names (without folder) of the regular files in folder that match any of the
// wildcards, in listing order. Hidden files (a leading '.') are left out. A folder that
// cannot be read throws RunError.
std::vector<std::string> listFiles(const std::string& folder,
                                   const std::vector<std::string>& wildcards);

} // namespace vistrel
