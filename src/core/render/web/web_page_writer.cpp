#include "render/web/web_page_writer.h"

#include "common/gallery_files.h"
#include "common/html_text.h"
#include "render/web/web_album_parts.h"
#include "render/web/web_page_frame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace vistrel {

namespace {

constexpr std::string_view kDash = kWebDash;

std::string encodePath(std::string_view path) {
    return encodeUrlPath(path);
}

std::string attribute(std::string_view name, std::string_view value) {
    return htmlAttribute(name, value);
}

std::string navLink(std::string_view prefix, int page, std::string_view rel, WebArrow arrow,
                    std::string_view label) {
    return webNavLink(encodeUrlName(webPageFileName(prefix, page)), rel, arrow, label);
}

struct Thumbnail {
    WebImageSource thumb;
    WebImageSource thumb2x;
    int width;
    int height;
    std::string alt; // escaped
};

// Pictures of the first row load at once, the very first ahead of everything else; the
// rest wait until they come near the screen.
std::string imageTag(const Thumbnail& picture, const WebGrid& grid, std::size_t index,
                     std::size_t firstRow) {
    std::string tag = "<img" + attribute("src", encodePath(picture.thumb.file)) +
                      thumbnailSources(picture.thumb, picture.thumb2x, picture.width, grid);
    if (picture.width > 0 && picture.height > 0) {
        tag += attribute("width", std::to_string(picture.width)) +
               attribute("height", std::to_string(picture.height));
    }
    tag += attribute("alt", picture.alt);
    if (index == 0) {
        tag += attribute("fetchpriority", "high");
    } else if (index >= firstRow) {
        tag += attribute("loading", "lazy");
    }
    return tag + attribute("decoding", "async") + ">";
}

// A clip's thumbnail link is marked as one and tells its length; the viewer plays the clip
// with the display copy (its poster frame) shown until it starts.
std::string clipAttributes(const WebPicture& picture) {
    if (picture.clip.empty()) {
        return {};
    }
    return attribute("data-kind", "video") + attribute("data-poster", encodePath(picture.display));
}

std::string clipMark(bool clip, double seconds) {
    // Heard, not seen: the play mark says it to the eye.
    return clip ? "<span class=\"len\"><span class=\"vh\">Video, </span>" +
                      clipLengthText(seconds) + "</span>"
                : std::string();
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

// The pictures' container, and each picture's own figure: in rows a figure grows with its
// picture's proportions, so that a row fills the page at one height.
std::string gridStart(PictureGrid grid) {
    return grid == PictureGrid::Rows ? "<div class=\"rows\">\n" : "<div class=\"grid\">\n";
}

std::string figureStart(PictureGrid grid, int width, int height) {
    if (grid != PictureGrid::Rows || width <= 0 || height <= 0) {
        return "<figure class=\"panel\">";
    }
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "--r:%.4g", static_cast<double>(width) / height);
    return "<figure class=\"panel\"" + attribute("style", ratio) + ">";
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
    const std::string title = webTitleText(info.titleHtml);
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
    std::string navigation = navLink(info.prefix, std::max(info.pageNumber - 1, 0), "prev",
                                     WebArrow::Previous, "Previous page");
    navigation += navLink(info.prefix, 0, "", WebArrow::Up, "Contents");
    navigation += info.pageNumber < info.pageCount ? navLink(info.prefix, info.pageNumber + 1,
                                                             "next", WebArrow::Next, "Next page")
                                                   : std::string(kWebNavGap);

    std::string content = gridStart(info.grid);
    const std::size_t firstNumber = static_cast<std::size_t>(std::max(info.pageNumber - 1, 0)) *
                                    static_cast<std::size_t>(info.layout);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const WebPicture& picture = pictures[i];
        const bool clip = !picture.clip.empty();
        // Without scripts the thumbnail opens the picture's own page, or a clip itself; the
        // viewer, when it runs, opens the album's item number data-n in place.
        const std::string opens = encodePath(
            clip ? picture.clip : (picture.page.empty() ? picture.display : picture.page));
        content += figureStart(info.grid, picture.width, picture.height) + "<a class=\"pic" +
                   (clip ? " clip" : "") + "\"" + attribute("href", opens) +
                   attribute("data-n", std::to_string(firstNumber + i)) +
                   (clip ? clipAttributes(picture) : attribute("data-kind", "picture")) + ">" +
                   imageTag({{picture.thumb, picture.thumbFileWidth},
                             {picture.thumb2x, picture.thumb2xFileWidth},
                             picture.width,
                             picture.height,
                             alts[i]},
                            grid, i, static_cast<std::size_t>(grid.columns)) +
                   clipMark(clip, picture.clipSeconds) + "</a>\n<figcaption>";
        // The thumbnail is the picture's one link; a caption links only where it was given
        // a link of its own.
        content += picture.link.empty() ? picture.captionHtml
                                        : "<a" + attribute("href", encodePath(picture.link)) + ">" +
                                              picture.captionHtml + "</a>";
        content += "</figcaption></figure>\n";
    }
    content += "</div>\n";
    return webPage(
        info,
        {"gallery", title + std::string(kDash) + where, webDescription(title, where, alts), grid,
         "Page " + std::to_string(info.pageNumber) + " of " + std::to_string(info.pageCount),
         navigation, content, true});
}

std::string webTocPage(const WebPageInfo& info, const std::vector<WebTocEntry>& entries) {
    const std::string title = webTitleText(info.titleHtml);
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
        navigation = navLink(info.prefix, 1, "next", WebArrow::Next, "First page");
    }

    const std::string where = info.albums.crumbs.size() > 1
                                  ? info.albums.crumbs.back().titleHtml + std::string(kDash)
                                  : "";
    std::string content = albumCards(info.albums.subAlbums, grid) + gridStart(info.grid);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const WebTocEntry& entry = entries[i];
        const std::string href =
            attribute("href", encodeUrlName(webPageFileName(info.prefix, entry.pageNumber)));
        content += figureStart(info.grid, entry.width, entry.height) + "<a class=\"pic" +
                   (entry.clip ? " clip" : "") + "\"" + href + ">" +
                   imageTag({{entry.thumb, entry.thumbFileWidth},
                             {entry.thumb2x, entry.thumb2xFileWidth},
                             entry.width,
                             entry.height,
                             alts[i]},
                            grid, i, static_cast<std::size_t>(grid.columns)) +
                   clipMark(entry.clip, entry.clipSeconds) + "</a>\n<figcaption>" +
                   entry.captionHtml + "</figcaption></figure>\n";
    }
    content += "</div>\n";
    return webPage(info, {"contents", title + std::string(kDash) + where + "contents",
                          webDescription(title,
                                         "contents, " + std::to_string(info.pageCount) +
                                             (info.pageCount == 1 ? " page" : " pages"),
                                         alts),
                          grid, "Contents", navigation, content, false});
}

} // namespace vistrel
