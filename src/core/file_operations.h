#pragma once

#include <string>

namespace vistrel {

// Copies a file over whatever lies at target. A target that already is the source file
// (same path, or one file under two names on a case-insensitive file system) is left as it
// is. Failures throw RunError naming both files.
void copyFileReplacing(const std::string& source, const std::string& target);

// Removes a file; a file that is already gone is no error. Failures throw RunError.
void removeFile(const std::string& path);

} // namespace vistrel
