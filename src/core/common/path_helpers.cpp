/*
 * Small tools for '/'-separated paths and names: joining, an existence check, validation of one
 * name part, taking the last part, and case-insensitive wildcard matching. Only fileExists touches
 * the file system, through std::filesystem with error codes; the others work on the text alone.
 */
#include "common/path_helpers.h"

#include "common/file_query_error.h"

#include <filesystem>
#include <system_error>

namespace vistrel {

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    path.push_back(kPathSeparator);
    path.append(name);
    return path;
}

bool fileExists(const std::string& fileName) {
    std::error_code error;
    // The time of last change answers for existence, as for any entry, folders included.
    static_cast<void>(std::filesystem::last_write_time(fileName, error));
    if (!error) {
        return true;
    }
    // not_a_directory comes when a middle part is a file, as in "a.jpg/b".
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        return false;
    }
    // Any other failure, such as denied permission, cannot settle existence and throws.
    throw FileQueryError(fileName, error.message(), error.value());
}

bool isPlainFileNamePart(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // NUL falls under the control check; bytes from 0x80 up pass, so UTF-8 names are accepted.
        if (c == kPathSeparator || byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

std::string extractFileName(std::string_view fileName) {
    // A trailing separator gives an empty name; "a/b" gives "b".
    const auto separator = fileName.rfind(kPathSeparator);
    if (separator == std::string_view::npos) {
        return std::string(fileName);
    }
    return std::string(fileName.substr(separator + 1));
}

namespace {

char foldCase(char letter) {
    // Upper-cases ASCII letters only, so non-ASCII bytes must match exactly.
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

} // namespace

bool wildcardMatch(std::string_view wildcard, std::string_view name) {
    // Iterative matching with one backtrack point: linear in practice, no recursion.
    std::size_t w = 0;
    std::size_t n = 0;
    std::size_t starW = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (w < wildcard.size() &&
            (wildcard[w] == '?' || foldCase(wildcard[w]) == foldCase(name[n]))) {
            ++w;
            ++n;
        } else if (w < wildcard.size() && wildcard[w] == '*') {
            starW = w++;
            starN = n;
        } else if (starW != std::string_view::npos) {
            w = starW + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "*" matches an empty name and "a*" matches "a".
    while (w < wildcard.size() && wildcard[w] == '*') {
        ++w;
    }
    return w == wildcard.size();
}

} // namespace vistrel
