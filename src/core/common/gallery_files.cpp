/*
 * Decides which names a gallery keeps for its own files and renames album folders that would clash
 * with them. ownNameKind compares a lower-cased name with the fixed names, the prefix-built names,
 * any page and any generated picture name. isOwnName and albumFolderName build on it,
 * unsuffixedAlbumName undoes the renaming, and isGalleryFileName checks a relative path inside the
 * gallery.
 */
#include "common/gallery_files.h"

#include <algorithm>
#include <cctype>

namespace vistrel::galleryFiles {

namespace {

constexpr std::string_view kAlbumSuffix = "-album";

// Folds ASCII letters byte by byte; the unsigned char parameter keeps bytes above 127 valid for
// tolower.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    return out;
}

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char letter) {
        return std::isdigit(letter) != 0;
    });
}

bool isAlphanumeric(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char letter) {
        return std::isalnum(letter) != 0;
    });
}

} // namespace

std::string_view ownNameKind(std::string_view name, std::string_view prefix) {
    const std::string folded = lowered(name);
    const std::string ownPrefix = lowered(prefix);
    // Stored in lower case, so they match the folded name directly; "Image2.jpg" folds to the
    // background's name, so one entry covers both spellings.
    static constexpr std::pair<std::string_view, std::string_view> kFixed[] = {
        {kDisplayFolder, "the folder of the display copies"},
        {kThumbFolder, "the folder of the thumbnails"},
        {kThumb2xFolder, "the folder of the large thumbnails"},
        {kBackground, "the background picture"},
        {kSitemap, "the sitemap"},
        {"p2hnext.gif", "a navigation button"},
        {"p2hprev.gif", "a navigation button"},
        {"homebutt.gif", "a navigation button"}};
    for (const auto& [fixed, kind] : kFixed) {
        if (folded == fixed) {
            return kind;
        }
    }
    if (folded == lowered(project(prefix))) {
        return "the project file";
    }
    if (folded == lowered(options(prefix))) {
        return "the options file";
    }
    if (folded == lowered(albumScript(prefix))) {
        return "the album's list of pictures";
    }
    // Every page, the table of contents and a picture's own page alike.
    if (folded.ends_with(".htm") || folded.ends_with(".html")) {
        return "a page";
    }
    // A generated picture name: the prefix, a number and an extension ("test0001.jpg").
    if (folded.starts_with(ownPrefix)) {
        const std::string_view rest = std::string_view(folded).substr(ownPrefix.size());
        const std::size_t dot = rest.find('.');
        if (dot != std::string_view::npos && isDigits(rest.substr(0, dot)) &&
            isAlphanumeric(rest.substr(dot + 1))) {
            return "a picture";
        }
    }
    return {};
}

bool isOwnName(std::string_view name, std::string_view prefix) {
    return !ownNameKind(name, prefix).empty();
}

std::string albumFolderName(const std::string& name, std::string_view prefix,
                            const std::function<bool(const std::string&)>& taken) {
    if (!isOwnName(name, prefix)) {
        return name;
    }
    std::string candidate = name + std::string(kAlbumSuffix);
    // Tries "x-album", then "x-album-2", "x-album-3" and so on, skipping each name taken reports
    // as used or that is itself reserved.
    for (int number = 2; taken(candidate) || isOwnName(candidate, prefix); ++number) {
        candidate = name + std::string(kAlbumSuffix) + "-" + std::to_string(number);
    }
    return candidate;
}

std::string unsuffixedAlbumName(std::string_view published) {
    std::string_view rest = published;
    // A trailing "-digits" goes first: "x-album-3" becomes "x-album", which then loses the suffix
    // to give "x".
    if (const std::size_t dash = rest.rfind('-');
        dash != std::string_view::npos && isDigits(rest.substr(dash + 1))) {
        rest = rest.substr(0, dash);
    }
    // A bare "-album" has no part of its own and gives empty, as does "x-3".
    if (!rest.ends_with(kAlbumSuffix) || rest.size() == kAlbumSuffix.size()) {
        return {};
    }
    return std::string(rest.substr(0, rest.size() - kAlbumSuffix.size()));
}

} // namespace vistrel::galleryFiles

namespace vistrel {

bool isGalleryFileName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        // With no slash left, slash - start reaches past the end, and substr takes the rest.
        const std::string part = name.substr(start, slash - start);
        // Empty parts reject a leading, trailing or doubled slash, so "/etc" and "web//a.jpg"
        // fail.
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        // Only the first part is checked, so the lock's or the staging folder's name inside a
        // subfolder passes.
        if (start == 0 &&
            (part == galleryFiles::kStagingFolder || part == galleryFiles::kLockFile)) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
        start = slash + 1;
    }
}

} // namespace vistrel
