#include "render/web/web_page_writer.h"

#include "common/gallery_files.h"
#include "common/html_text.h"
#include "render/web/web_album_parts.h"
#include "render/web/web_page_frame.h"
#include "render/web/web_theme.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace vistrel {

namespace {

constexpr std::string_view kDash = kWebDash;

std::string navLink(const WebPageInfo& info, int page, WebArrow arrow, std::string_view label) {
    return webNavLink(webTheme(info), encodeUrlName(webPageFileName(info.prefix, page)), arrow,
                      label);
}

// A gap keeps the place of a link the page has not.
std::string navGap(const WebPageInfo& info, WebArrow arrow, std::string_view label) {
    return webNavLink(webTheme(info), "", arrow, label);
}

// What a thumbnail on either list shows: its picture, sized and sourced for its cell of
// grid, and its caption. Pictures of the first row load at once, the very first ahead of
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

WebGrid pageGrid(PageLayout layout, int widest, int tallest) {
    switch (layout) {
    case PageLayout::Two:
        return {widest, 2, 1, tallest};
    case PageLayout::Six:
        return {widest, 3, 1, tallest};
    case PageLayout::Twelve:
        break;
    }
    return {widest, 4, 2, tallest};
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

std::string webGalleryPage(const WebPageInfo& info, const std::vector<WebPicture>& pictures) {
    const std::string title = webTitleText(info.titleHtml, info.words);
    const std::string where =
        "page " + std::to_string(info.pageNumber) + " of " + std::to_string(info.pageCount);
    int widest = 0;
    int tallest = 0;
    std::vector<std::string> alts;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        widest = std::max(widest, pictures[i].width);
        tallest = std::max(tallest, pictures[i].height);
        alts.push_back(webAltText(pictures[i].altText, pictures[i].display, i));
    }
    const WebGrid grid = pageGrid(info.layout, widest, tallest);

    // The first page steps back to the contents, the last has no next page.
    std::string navigation =
        navLink(info, std::max(info.pageNumber - 1, 0), WebArrow::Previous, "Previous page");
    navigation += navLink(info, 0, WebArrow::Up, "Contents");
    navigation += info.pageNumber < info.pageCount
                      ? navLink(info, info.pageNumber + 1, WebArrow::Next, "Next page")
                      : navGap(info, WebArrow::Next, "Next page");

    std::string figures;
    const std::size_t firstNumber = static_cast<std::size_t>(std::max(info.pageNumber - 1, 0)) *
                                    static_cast<std::size_t>(info.layout);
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
        // Without scripts the thumbnail opens the picture's own page, or a clip itself; the
        // viewer, when it runs, opens the album's item number data-n in place, a clip with
        // the display copy (its poster frame) shown until it starts.
        values
            .text("href",
                  encodeUrlPath(clip ? picture.clip
                                     : (picture.page.empty() ? picture.display : picture.page)))
            .text("number", std::to_string(firstNumber + i))
            .text("display", encodeUrlPath(picture.display))
            // The thumbnail is the picture's one link; a caption links only where it was
            // given a link of its own.
            .text("link", encodeUrlPath(picture.link));
        figures += fillWebTemplate(webTheme(info), WebTemplate::Thumbnail, values);
    }
    const std::string content = fillWebTemplate(
        webTheme(info), WebTemplate::Gallery,
        TemplateValues().flag("rows", info.grid == PictureGrid::Rows).text("pictures", figures));
    return webPage(
        info,
        {"gallery", title + std::string(kDash) + where, webDescription(title, where, alts), grid,
         "Page " + std::to_string(info.pageNumber) + " of " + std::to_string(info.pageCount),
         navigation, content, true});
}

std::string webTocPage(const WebPageInfo& info, const std::vector<WebTocEntry>& entries) {
    const std::string title = webTitleText(info.titleHtml, info.words);
    int widest = 0;
    int tallest = 0;
    std::vector<std::string> alts;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        widest = std::max(widest, entries[i].width);
        tallest = std::max(tallest, entries[i].height);
        alts.push_back(webAltText(entries[i].altText, entries[i].thumb, i));
    }
    for (const AlbumLink& album : info.albums.subAlbums) {
        widest = std::max(widest, album.coverWidth);
    }
    const WebGrid grid{widest, 4, 2, tallest};
    std::string navigation;
    if (info.pageCount > 0) {
        navigation = navLink(info, 1, WebArrow::Next, "First page");
    }

    const std::string where = info.albums.crumbs.size() > 1
                                  ? info.albums.crumbs.back().titleHtml + std::string(kDash)
                                  : "";
    std::string figures;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const WebTocEntry& entry = entries[i];
        TemplateValues values = thumbnailValues({{entry.thumb, entry.thumbFileWidth},
                                                 {entry.thumb2x, entry.thumb2xFileWidth},
                                                 entry.width,
                                                 entry.height,
                                                 alts[i],
                                                 entry.clip,
                                                 entry.clipSeconds,
                                                 entry.captionHtml},
                                                info, grid, i);
        values.text("href", encodeUrlName(webPageFileName(info.prefix, entry.pageNumber)));
        figures += fillWebTemplate(webTheme(info), WebTemplate::Thumbnail, values);
    }
    const std::string content =
        fillWebTemplate(webTheme(info), WebTemplate::Contents,
                        TemplateValues()
                            .text("albums", albumCards(webTheme(info), webWords(info),
                                                       info.albums.subAlbums, grid))
                            .flag("rows", info.grid == PictureGrid::Rows)
                            .text("pictures", figures));
    return webPage(info, {"contents", title + std::string(kDash) + where + "contents",
                          webDescription(title,
                                         "contents, " + std::to_string(info.pageCount) +
                                             (info.pageCount == 1 ? " page" : " pages"),
                                         alts),
                          grid, "Contents", navigation, content, false});
}

} // namespace vistrel
