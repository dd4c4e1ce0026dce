#include "directory_listing.h"

#include "path_helpers.h"
#include "regular_file.h"
#include "run_error.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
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

bool matchesAny(const std::vector<std::string>& wildcards, const std::string& name) {
    return std::any_of(wildcards.begin(), wildcards.end(),
                       [&](const std::string& w) { return wildcardMatch(w, name); });
}

// The visible names of folder that match, each with its type as the listing gives it (a
// link is not followed).
template <typename Visit>
void visitMatches(const std::string& folder, const std::vector<std::string>& wildcards,
                  Visit visit) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        throwListingError(folder, error);
    }
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) {
            throwListingError(folder, error);
        }
        std::string name = entries->path().filename().string();
        if (name.empty() || name.front() == '.' || !matchesAny(wildcards, name)) {
            continue;
        }
        visit(*entries, std::move(name));
    }
    if (error) {
        throwListingError(folder, error);
    }
}

std::string specialFileKind(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::fifo:
        return "a FIFO";
    case std::filesystem::file_type::socket:
        return "a socket";
    default:
        return "a device";
    }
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
    while (w < wildcard.size() && wildcard[w] == '*') {
        ++w;
    }
    return w == wildcard.size();
}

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
    std::vector<std::string> names;
    visitMatches(folder, wildcards, [&](const auto& entry, std::string name) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError)) {
            names.push_back(std::move(name));
        }
    });
    std::sort(names.begin(), names.end(),
              [](const std::string& l, const std::string& r) { return listingOrderLess(l, r); });
    return names;
}

SourceListing listSourceFiles(const std::string& folder,
                              const std::vector<std::string>& wildcards) {
    namespace fs = std::filesystem;
    SourceListing listing;
    std::optional<LinkPolicy> links;
    visitMatches(folder, wildcards, [&](const fs::directory_entry& entry, std::string name) {
        std::error_code typeError;
        // The listing's own type: no look at the file itself unless it is a link.
        const fs::file_type type = entry.symlink_status(typeError).type();
        std::string path = joinPath(folder, name);
        if (typeError || type == fs::file_type::directory) {
            return;
        }
        if (type == fs::file_type::regular) {
            listing.files.push_back({std::move(name), std::move(path)});
            return;
        }
        if (type != fs::file_type::symlink) {
            listing.leftOut.push_back(
                {std::move(name), LeftOutReason::NotRegular, specialFileKind(type)});
            return;
        }
        if (!links) {
            links = LinkPolicy::linksWithin(folder);
        }
        LinkPolicy::Resolution resolution = links->resolveLink(path);
        if (!resolution.target) {
            listing.leftOut.push_back(
                {std::move(name), LeftOutReason::LinkOutside, std::move(resolution.reason)});
            return;
        }
        struct stat target {};
        if (::stat(resolution.target->c_str(), &target) != 0 || S_ISDIR(target.st_mode)) {
            return;
        }
        if (S_ISREG(target.st_mode)) {
            listing.files.push_back({std::move(name), std::move(*resolution.target)});
        } else {
            const fs::file_type kind = S_ISFIFO(target.st_mode)   ? fs::file_type::fifo
                                       : S_ISSOCK(target.st_mode) ? fs::file_type::socket
                                                                  : fs::file_type::block;
            listing.leftOut.push_back(
                {std::move(name), LeftOutReason::NotRegular, specialFileKind(kind)});
        }
    });
    const auto byName = [](const auto& left, const auto& right) {
        return listingOrderLess(left.name, right.name);
    };
    std::sort(listing.files.begin(), listing.files.end(), byName);
    std::sort(listing.leftOut.begin(), listing.leftOut.end(), byName);
    return listing;
}

} // namespace vistrel
