#include "render/web/web_page_writer.h"

#include "common/gallery_files.h"
#include "common/html_text.h"
#include "render/web/web_album_parts.h"
#include "render/web/web_page_frame.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace vistrel {

namespace {

constexpr std::string_view kDash = kWebDash;

std::string navLink(const WebPageInfo& info, const std::string& file, WebArrow arrow,
                    std::string_view label) {
    return webNavLink(webTheme(info), encodeUrlName(file), arrow, label);
}

// A gap keeps the place of a link the page has not.
std::string navGap(const WebPageInfo& info, WebArrow arrow, std::string_view label) {
    return webNavLink(webTheme(info), "", arrow, label);
}

// What a thumbnail shows: its picture, sized and sourced for its cell of grid, and its
// caption. Pictures of the first row load at once, the very first ahead of
// everything else; the rest wait until they come near the screen.
struct Thumbnail {
    WebImageSource thumb;
    WebImageSource thumb2x;
    int width;
    int height;
    std::string alt; // escaped
    bool clip;
    double clipSeconds;
    std::string captionHtml;
};

TemplateValues thumbnailValues(const Thumbnail& picture, const WebPageInfo& info,
                               const WebGrid& grid, std::size_t index) {
    TemplateValues values;
    const auto firstRow = static_cast<std::size_t>(grid.columns);
    // In rows a figure grows with its picture's proportions, so that a row fills the page
    // at one height.
    std::string ratio;
    if (info.grid == PictureGrid::Rows && picture.width > 0 && picture.height > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g",
                      static_cast<double>(picture.width) / picture.height);
        ratio = text;
    }
    values.text("ratio", ratio)
        .flag("clip", picture.clip)
        .text("src", encodeUrlPath(picture.thumb.file))
        .text("alt", picture.alt)
        .flag("first", index == 0)
        .flag("lazy", index != 0 && index >= firstRow)
        .text("length", picture.clip ? clipLengthText(picture.clipSeconds) : "")
        .text("caption", picture.captionHtml);
    putSize(values, picture.width, picture.height);
    putSources(values, thumbnailSources(picture.thumb, picture.thumb2x, picture.width, grid));
    return values;
}

// Boxes: four columns on a wide screen, two on a phone. Rows: the row heights the
// thumbnails were made for, a phone's low enough for two or three landscape pictures.
WebGrid albumGrid(const WebPageInfo& info, int widest) {
    const int row = std::max(1, info.rowHeight);
    return {widest, 4, 2, row, std::min(row, kWebPhoneRowHeight)};
}

} // namespace

std::string webPageFileName(std::string_view prefix, int pageNumber) {
    return galleryFiles::page(prefix, pageNumber);
}

std::string clipLengthText(double seconds) {
    const long long whole = seconds > 0 ? std::llround(seconds) : 0;
    const auto twoDigits = [](long long value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    return hours > 0
               ? std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(whole % 60)
               : std::to_string(minutes) + ":" + twoDigits(whole % 60);
}

std::string webAlbumPageFile(std::string_view prefix, int pageNumber) {
    return webPageFileName(prefix, std::max(pageNumber, 1) - 1);
}

std::string webAlbumPage(const WebPageInfo& info, const std::vector<WebPicture>& pictures,
                         std::size_t firstIndex) {
    const WebTheme& theme = webTheme(info);
    const WebWords& words = webWords(info);
    const std::string title = webPageTitle(info);
    std::vector<std::string> alts;
    int widest = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        widest = std::max(widest, pictures[i].width);
        alts.push_back(
            webAltText(pictures[i].altText, pictures[i].name, firstIndex + i, info.words));
    }
    for (const AlbumLink& album : info.albums.subAlbums) {
        widest = std::max(widest, album.coverWidth);
    }
    const WebGrid grid = albumGrid(info, widest);

    // Only an album split into pages has pages to step through.
    std::string navigation;
    WordValues position;
    if (info.pageCount > 1) {
        const auto pageLink = [&](int number, WebArrow arrow, std::string_view label) {
            return number >= 1 && number <= info.pageCount
                       ? navLink(info, webAlbumPageFile(info.prefix, number), arrow, label)
                       : navGap(info, arrow, label);
        };
        navigation =
            pageLink(info.pageNumber - 1, WebArrow::Previous, words.html("previous-page")) +
            pageLink(info.pageNumber + 1, WebArrow::Next, words.html("next-page"));
        position = {{"page", std::to_string(info.pageNumber)},
                    {"count", std::to_string(info.pageCount)}};
    }

    std::string figures;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const WebPicture& picture = pictures[i];
        const bool clip = !picture.clip.empty();
        TemplateValues values = thumbnailValues({{picture.thumb, picture.thumbFileWidth},
                                                 {picture.thumb2x, picture.thumb2xFileWidth},
                                                 picture.width,
                                                 picture.height,
                                                 alts[i],
                                                 clip,
                                                 picture.clipSeconds,
                                                 picture.captionHtml},
                                                info, grid, i);
        if (info.grid == PictureGrid::Rows) {
            // The display copies are the sizes above the thumbnails, for a dense screen.
            std::vector<WebImageSource> files = {{picture.thumb, picture.thumbFileWidth},
                                                 {picture.thumb2x, picture.thumb2xFileWidth}};
            if (!clip) {
                files.insert(files.end(), picture.narrowerDisplays.begin(),
                             picture.narrowerDisplays.end());
            }
            files.push_back({picture.display, picture.displayWidth});
            putSources(values, rowThumbnailSources(files, picture.width, picture.height, grid));
        }
        // Without scripts the thumbnail opens the picture's own page; the viewer, when it
        // runs, opens the album's item number data-n in place, a clip with the display copy
        // (its poster frame) shown until it starts.
        values
            .text("href", encodeUrlPath(!picture.page.empty() ? picture.page
                                        : clip                ? picture.clip
                                                              : picture.display))
            .text("number", std::to_string(firstIndex + i))
            .text("display", encodeUrlPath(picture.display))
            // The thumbnail is the picture's one link; a caption links only where it was
            // given a link of its own.
            .text("link", encodeUrlPath(picture.link));
        figures += fillWebTemplate(theme, WebTemplate::Thumbnail, values, &words);
    }
    const bool firstPage = info.pageNumber <= 1;
    const std::string content = fillWebTemplate(
        theme, WebTemplate::Contents,
        TemplateValues()
            .text("albums", firstPage ? albumCards(theme, words, info.albums.subAlbums) : "")
            .flag("rows", info.grid == PictureGrid::Rows)
            .text("pictures", figures));
    if (position.empty()) {
        return webPage(
            info, {"album", title,
                   webDescription(
                       title, words.countHtml("pictures", static_cast<long long>(pictures.size())),
                       alts, &words),
                   grid, "", navigation, content, !pictures.empty()});
    }
    const std::string where = words.html("page-where", position);
    return webPage(info,
                   {"album", title + std::string(kDash) + where,
                    webDescription(title, where, alts, &words), grid,
                    words.html("page-position", position), navigation, content, !pictures.empty()});
}

} // namespace vistrel
