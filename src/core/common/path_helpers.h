#pragma once

#include <string>
#include <string_view>

namespace vistrel {

inline constexpr char kPathSeparator = '/';

// folder, separator and name joined with nothing else and without normalisation:
// a folder that already ends in the separator gives a doubled one.
std::string joinPath(std::string_view folder, std::string_view name);

// True when a file or folder of that name exists. "Not found" answers (no such entry,
// a path component that is no folder) give false; any other failure throws FileQueryError.
bool fileExists(const std::string& fileName);

// True when name can stand as one file name part of its own: not empty, not "." or "..",
// without separator, NUL or other control characters.
bool isPlainFileNamePart(std::string_view name);

// True when name matches the wildcard ('*' any run of characters, '?' any one), ignoring
// the letter case of ASCII letters.
bool wildcardMatch(std::string_view wildcard, std::string_view name);

// The text after the last separator; the whole text when it has none.
std::string extractFileName(std::string_view fileName);

} // namespace vistrel
