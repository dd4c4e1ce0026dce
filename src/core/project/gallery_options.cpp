/*
 * Reads and writes the small options file kept beside a project, and converts option values to and
 * from the words that file uses. formatGalleryOptions writes every key that readGalleryOptions
 * recognises. Optional keys are written only when they are set or differ from their defaults, so a
 * reader that skips them keeps the defaults. readGalleryOptions starts from default GalleryOptions
 * and overwrites each field its line names, throwing RunError on the first bad value.
 * galleryOptionsOf builds the same structure from a run's request, and differsFromClassic decides
 * whether a file is needed at all.
 */
#include "project/gallery_options.h"

#include "common/choice_words.h"
#include "common/regular_file.h"
#include "common/run_error.h"
#include "common/run_request.h"
#include "common/site_address.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <sstream>

namespace vistrel {

namespace {

// Far more than every key ever written; a larger file is not an options file.
constexpr std::size_t kMaxOptionsBytes = 64 * 1024;
// A theme is a name or a folder's path, and no path is longer; a longer value could make the
// file written back too large to read.
constexpr std::size_t kMaxThemeBytes = PATH_MAX;
// Longer than any language's code with its region and script.
constexpr std::size_t kMaxLanguageBytes = 35;

// Strips spaces, tabs and carriage returns from both ends, so lines of a CRLF file compare
// cleanly. A line of only whitespace gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    // For example, "  a=b \r" has its first kept character at index 2 and its last at 4, giving
    // substr(2, 3), which is "a=b".
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

// Only an exact trailing ".pdx" is removed: "trip.pdx" gives "trip.options", but "trip.PDX" gives
// "trip.PDX.options" and "trip" gives "trip.options".
std::string galleryOptionsPath(const std::string& projectPath) {
    const std::string extension = ".pdx";
    std::string stem = projectPath;
    if (stem.size() >= extension.size() &&
        stem.compare(stem.size() - extension.size(), extension.size(), extension) == 0) {
        stem.resize(stem.size() - extension.size());
    }
    return stem + ".options";
}

// The keys web-ready through order are always written. per-page, scale, details, base-url and
// language appear only when set or non-default, which leaves older galleries' files unchanged in
// those respects. The theme is written exactly as stored.
std::string formatGalleryOptions(const GalleryOptions& options) {
    return "# Vistrel gallery options, read when the gallery is reopened or regenerated\n"
           "web-ready=" +
           std::string(options.webReady ? "yes" : "no") +
           "\n"
           "display-size=" +
           std::to_string(options.displaySize) +
           "\n"
           "originals=" +
           std::string(options.publishOriginals ? "yes" : "no") + "\n" +
           "keep-location=" + std::string(options.keepLocation ? "yes" : "no") + "\n" +
           "albums=" + std::string(options.albums ? "yes" : "no") + "\n" +
           "videos=" + std::string(options.videos ? "yes" : "no") + "\n" +
           "theme=" + options.theme + "\n" + "grid=" + pictureGridText(options.grid) + "\n" +
           "web-format=" + webFormatWord(options.webFormat) + "\n" +
           "captions=" + captionSourceWord(options.captions) + "\n" +
           "order=" + pictureOrderWord(options.order) + "\n" +
           (options.perPage ? "per-page=" + pageLayoutText(*options.perPage) + "\n" : "") +
           (options.scale ? "scale=" + scaleText(*options.scale) + "\n" : "") +
           (options.pictureDetails ? "details=yes\n" : "") +
           (options.baseUrl.empty() ? "" : "base-url=" + options.baseUrl + "\n") +
           (options.language == "en" ? "" : "language=" + options.language + "\n");
}

// An unset perPage counts as Two and an unset scale counts as 1.0. For example, perPage unset with
// scale 2.0 gives true. The videos, theme, display size and language settings never make this true
// on their own.
bool differsFromClassic(const GalleryOptions& options) {
    return options.webReady || options.albums || options.captions != CaptionSource::FileName ||
           options.order != PictureOrder::Name ||
           options.perPage.value_or(PageLayout::Two) != PageLayout::Two ||
           options.scale.value_or(1.0) != 1.0;
}

// Each word function and its reverse look up the same table, so the written word and the accepted
// word come from one place.
std::string captionSourceWord(CaptionSource source) {
    return wordOf(kCaptionWords, source);
}

std::optional<CaptionSource> captionSourceFromWord(const std::string& word) {
    return valueOf(kCaptionWords, word);
}

std::string webFormatWord(WebFormat format) {
    return wordOf(kWebFormatWords, format);
}

std::optional<WebFormat> webFormatFromWord(const std::string& word) {
    return valueOf(kWebFormatWords, word);
}

std::string pictureOrderWord(PictureOrder order) {
    return wordOf(kOrderWords, order);
}

std::optional<PictureOrder> pictureOrderFromWord(const std::string& word) {
    return valueOf(kOrderWords, word);
}

// When readGalleryFile gives nothing, the result is the defaults. A key that appears twice takes
// its later value. Only the first '=' splits a line, so a value may itself contain '='.
GalleryOptions readGalleryOptions(const std::string& path) {
    GalleryOptions options;
    // A link or a FIFO planted under the name is refused, never followed or waited on.
    std::optional<std::string> text = readGalleryFile(path, kMaxOptionsBytes);
    if (!text) {
        return options;
    }
    std::istringstream in(std::move(*text));
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        line = trimmed(line);
        const auto equals = line.find('=');
        // A '#' marks a comment only as the first character after trimming. A non-empty line with
        // no '=' is passed over silently, not reported.
        if (line.empty() || line.front() == '#' || equals == std::string::npos) {
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        // lineNumber counts every line, including skipped ones, so the message names the line as
        // numbered in the file, starting at 1.
        const auto fail = [&] {
            const std::string problem =
                "line " + std::to_string(lineNumber) + " has no valid value for " + key;
            throw RunError("The gallery options \"" + path + "\" cannot be read: " + problem + ".",
                           path, problem);
        };
        // Only the exact lowercase words "yes" and "no" are accepted, so "Yes" or "true" fails.
        const auto yesNo = [&]() -> bool {
            if (value != "yes" && value != "no") {
                fail();
            }
            return value == "yes";
        };
        if (key == "web-ready") {
            options.webReady = yesNo();
        } else if (key == "originals") {
            options.publishOriginals = yesNo();
        } else if (key == "keep-location") {
            options.keepLocation = yesNo();
        } else if (key == "albums") {
            options.albums = yesNo();
        } else if (key == "videos") {
            options.videos = yesNo();
        } else if (key == "theme") {
            if (value.empty()) {
                fail();
            }
            // A theme folder of the gallery's own is found beside its options, wherever the
            // gallery is regenerated from.
            options.theme = value.find('/') == std::string::npos || value.front() == '/'
                                ? value
                                : (std::filesystem::path(path).parent_path() / value)
                                      .lexically_normal()
                                      .string();
            // The length limit applies after resolution, so a short relative value can still fail
            // once it is joined to a long folder.
            if (options.theme.size() > kMaxThemeBytes) {
                fail();
            }
        } else if (key == "language") {
            // A code names a catalog file; whether the theme has it is the run's to say.
            if (value.empty() || value.size() > kMaxLanguageBytes ||
                value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        "0123456789-") != std::string::npos) {
                fail();
            }
            options.language = value;
        } else if (key == "grid") {
            const auto grid = pictureGridFromText(value);
            if (!grid) {
                fail();
            }
            options.grid = *grid;
        } else if (key == "details") {
            options.pictureDetails = yesNo();
        } else if (key == "base-url") {
            // siteAddressProblem returns an empty string for an acceptable address; any message it
            // returns rejects the line.
            if (!siteAddressProblem(value).empty()) {
                fail();
            }
            options.baseUrl = value;
        } else if (key == "captions") {
            const auto source = captionSourceFromWord(value);
            if (!source) {
                fail();
            }
            options.captions = *source;
        } else if (key == "web-format") {
            const auto format = webFormatFromWord(value);
            if (!format) {
                fail();
            }
            options.webFormat = *format;
        } else if (key == "order") {
            const auto order = pictureOrderFromWord(value);
            if (!order) {
                fail();
            }
            options.order = *order;
        } else if (key == "per-page") {
            options.perPage = pageLayoutFromText(value);
            if (!options.perPage) {
                fail();
            }
        } else if (key == "scale") {
            options.scale = parseScale(value);
            // The negated comparison also rejects NaN, which fails every comparison, as well as
            // zero and negative scales.
            if (!options.scale || !(*options.scale > 0.0)) {
                fail();
            }
        } else if (key == "display-size") {
            int size = 0;
            // from_chars must consume the whole value, so "1600px" fails. A leading '+' fails, and
            // an overflowing number comes back as an error and fails. The accepted range is 16 to
            // 16384 inclusive.
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), size);
            if (error != std::errc() || end != value.data() + value.size() || size < 16 ||
                size > 16384) {
                fail();
            }
            options.displaySize = size;
        }
    }
    // Keys not named above fall through every branch and are ignored.
    return options;
}

// The braces fill GalleryOptions by position, so adding or reordering one of its fields needs the
// same change here, or values land in the wrong fields.
GalleryOptions galleryOptionsOf(const RunRequest& request) {
    return {request.webReady,        request.displaySize,   request.publishOriginals,
            request.keepLocation,    request.captionSource, request.pictureOrder,
            request.picturesPerPage, request.scale,         request.albums,
            request.videos,          request.theme,         request.pictureGrid,
            request.pictureDetails,  request.baseUrl,       request.webFormat,
            request.language};
}

} // namespace vistrel
