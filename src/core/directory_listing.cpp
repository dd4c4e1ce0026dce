/*
 * Lists the regular, non-hidden files of a folder that match any of several case-insensitive
 * wildcards, and sorts them into one fixed order. wildcardMatch and listingOrderLess fold only
 * ASCII a–z through foldCase, so other bytes compare as they are, whatever the locale. listFiles
 * reports any failure to open or step through the folder as a RunError through throwListingError.
 */
#include "directory_listing.h"

#include "run_error.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vistrel {

namespace {

char foldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

[[noreturn]] void throwListingError(const std::string& folder, const std::error_code& error) {
    throw RunError("Cannot list the folder \"" + folder + "\": " + error.message(), folder,
                   error.message(), error.value());
}

} // namespace

// starW remembers the last '*' and starN the name position it absorbs up to. On a mismatch the
// star takes one more character and matching resumes after it. For "a*c" against "abc": 'a'
// matches, '*' is recorded, 'c' fails against 'b', the star takes 'b', and 'c' matches.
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
    // Stars left at the end match the empty rest, so "abc*" matches "abc".
    while (w < wildcard.size() && wildcard[w] == '*') {
        ++w;
    }
    return w == wildcard.size();
}

// Gives a strict total order, so sorting is deterministic. "ab" sorts before "ABC" by length, and
// "README" before "readme" by plain bytes ('R' < 'r').
bool listingOrderLess(std::string_view left, std::string_view right) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto l = static_cast<unsigned char>(foldCase(left[i]));
        const auto r = static_cast<unsigned char>(foldCase(right[i]));
        if (l != r) {
            return l < r;
        }
    }
    if (left.size() != right.size()) {
        return left.size() < right.size();
    }
    return left < right;
}

std::vector<std::string> listFiles(const std::string& folder,
                                   const std::vector<std::string>& wildcards) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        throwListingError(folder, error);
    }
    std::vector<std::string> names;
    // increment(error) does not throw, and a failed step may leave the iterator at its end. The
    // error is therefore checked both at the top of the loop and after it.
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) {
            throwListingError(folder, error);
        }
        std::string name = entries->path().filename().string();
        if (name.empty() || name.front() == '.') {
            continue;
        }
        // An entry whose type cannot be read counts as not regular and is skipped rather than
        // failing the listing.
        std::error_code typeError;
        if (!entries->is_regular_file(typeError)) {
            continue;
        }
        const bool matches =
            std::any_of(wildcards.begin(), wildcards.end(),
                        [&](const std::string& w) { return wildcardMatch(w, name); });
        if (matches) {
            names.push_back(std::move(name));
        }
    }
    if (error) {
        throwListingError(folder, error);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& l, const std::string& r) { return listingOrderLess(l, r); });
    return names;
}

} // namespace vistrel
