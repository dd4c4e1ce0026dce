#include "web_page_writer.h"

#include "gallery_files.h"
#include "html_text.h"
#include "web_album_parts.h"
#include "web_page_style.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vistrel {

namespace {

// U+2013, written as UTF-8 like the rest of the page.
constexpr std::string_view kDash = " \xE2\x80\x93 ";
constexpr std::string_view kFallbackTitle = "Picture gallery";
// Alt texts quoted in a page's description, enough for a search result's snippet.
constexpr std::size_t kDescribedPictures = 3;

std::string encodePath(std::string_view path) {
    return encodeUrlPath(path);
}

std::string attribute(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The length of the character reference (&amp; &#233; &#xE9;) at text[i], 0 when there is
// none, so that a title's own references survive escaping.
std::size_t referenceLength(std::string_view text, std::size_t i) {
    std::size_t j = i + 1;
    const auto lengthToSemicolon = [&](auto belongs) {
        const std::size_t first = j;
        while (j < text.size() && j - first < 32 && belongs(text[j])) {
            ++j;
        }
        return j > first && j < text.size() && text[j] == ';' ? j + 1 - i : 0;
    };
    if (j < text.size() && text[j] == '#') {
        ++j;
        if (j < text.size() && (text[j] == 'x' || text[j] == 'X')) {
            ++j;
            return lengthToSemicolon(
                [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
        }
        return lengthToSemicolon(
            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    }
    if (j >= text.size() || !std::isalpha(static_cast<unsigned char>(text[j]))) {
        return 0;
    }
    return lengthToSemicolon(isAlnum);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Where the tag starting at text[i] ends (one past its '>'), or i when '<' starts no tag.
std::size_t tagEnd(std::string_view text, std::size_t i) {
    if (i + 1 >= text.size()) {
        return i;
    }
    const char next = text[i + 1];
    if (!std::isalpha(static_cast<unsigned char>(next)) && next != '/' && next != '!') {
        return i;
    }
    const std::size_t close = text.find('>', i);
    return close == std::string_view::npos ? i : close + 1;
}

bool isLineBreak(std::string_view tag) {
    return tag.size() >= 4 && (tag[1] == 'b' || tag[1] == 'B') &&
           (tag[2] == 'r' || tag[2] == 'R') && !isAlnum(tag[3]);
}

struct Thumbnail {
    const std::string& thumb;
    const std::string& thumb2x;
    int width;
    int height;
    std::string alt; // escaped
};

// Pictures of the first row load at once, the very first ahead of everything else; the
// rest wait until they come near the screen.
std::string imageTag(const Thumbnail& picture, std::size_t index, std::size_t firstRow) {
    const std::string src = encodePath(picture.thumb);
    std::string tag = "<img" + attribute("src", src);
    if (!picture.thumb2x.empty()) {
        tag += attribute("srcset", src + " 1x, " + encodePath(picture.thumb2x) + " 2x");
    }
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

// The file's own name, without its folders, as the alt text of last resort.
std::string nameAlt(std::string_view path, std::size_t index) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.empty() ? "Picture " + std::to_string(index + 1) : escapeHtmlText(name);
}

std::string altFor(const std::string& altText, std::string_view path, std::size_t index) {
    return altText.empty() ? nameAlt(path, index) : escapeHtmlText(altText);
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

std::string navLink(std::string_view prefix, int page, std::string_view rel, std::string_view image,
                    int width, std::string_view alt) {
    std::string link = "<a" + attribute("href", encodeUrlName(webPageFileName(prefix, page)));
    if (!rel.empty()) {
        link += attribute("rel", rel);
    }
    return link + "><img" + attribute("src", image) + attribute("width", std::to_string(width)) +
           attribute("height", "35") + attribute("alt", alt) + "></a>";
}

std::string pageStart(const WebPageInfo& info, const std::string& title,
                      const std::string& description, const WebGrid& grid) {
    std::string page = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += std::string(kWebPageGeneratorLine) + "\n";
    page += "<title>" + title + "</title>\n";
    page += "<meta name=\"description\"" + attribute("content", description) + ">\n";
    // No favicon request: a missing one would only log an error.
    page += "<link rel=\"icon\" href=\"data:,\">\n";
    page +=
        "<style>" + webPageStyle(info.textColor, encodePath(info.background), grid) + "</style>\n";
    return page + "</head>\n<body>\n";
}

std::string pageHeader(const WebPageInfo& info, const std::string& subtitle,
                       const std::string& navigation) {
    std::string heading = info.titleHtml;
    if (webTitleText(info.titleHtml) == kFallbackTitle) {
        heading = kFallbackTitle;
    }
    return "<header class=\"panel\">\n" + albumCrumbs(info.albums) + "<h1>" + heading +
           "</h1>\n<p class=\"sub\">" + subtitle + "</p>\n" + albumDescription(info.albums) +
           "<nav aria-label=\"Pages\">" + navigation + "</nav>\n</header>\n";
}

std::string pageEnd() {
    return "<script>" + std::string(webPageScript()) + "</script>\n</body>\n</html>\n";
}

std::string description(const std::string& title, const std::string& where,
                        const std::vector<std::string>& alts) {
    std::string text = title + std::string(kDash) + where;
    for (std::size_t i = 0; i < alts.size() && i < kDescribedPictures; ++i) {
        text += (i == 0 ? ": " : ", ") + alts[i];
    }
    return text + (alts.size() > kDescribedPictures ? " and more." : ".");
}

WebGrid pageGrid(PageLayout layout, int widest) {
    switch (layout) {
    case PageLayout::Two:
        return {widest, 2, 1};
    case PageLayout::Six:
        return {widest, 3, 1};
    case PageLayout::Twelve:
        break;
    }
    return {widest, 4, 2};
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

std::string webTitleText(std::string_view titleHtml) {
    std::string out;
    std::string plain;
    bool pendingSpace = false;
    const auto flush = [&] {
        out += escapeHtmlText(plain);
        plain.clear();
    };
    for (std::size_t i = 0; i < titleHtml.size();) {
        const char c = titleHtml[i];
        std::size_t skip = 0;
        if (c == '<' && (skip = tagEnd(titleHtml, i)) != i) {
            // A line break parts two words; other tags (<b>, <em>) may stand inside one.
            if (isLineBreak(titleHtml.substr(i, skip - i))) {
                pendingSpace = !out.empty() || !plain.empty();
            }
            i = skip;
            continue;
        }
        if (isSpace(c)) {
            pendingSpace = !out.empty() || !plain.empty();
            ++i;
            continue;
        }
        if (pendingSpace) {
            plain += ' ';
            pendingSpace = false;
        }
        if (c == '&' && (skip = referenceLength(titleHtml, i)) != 0) {
            flush();
            out += titleHtml.substr(i, skip);
            i += skip;
            continue;
        }
        plain += c;
        ++i;
    }
    flush();
    return out.empty() ? std::string(kFallbackTitle) : out;
}

std::string webGalleryPage(const WebPageInfo& info, const std::vector<WebPicture>& pictures) {
    const std::string title = webTitleText(info.titleHtml);
    const std::string where =
        "page " + std::to_string(info.pageNumber) + " of " + std::to_string(info.pageCount);
    int widest = 0;
    std::vector<std::string> alts;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        widest = std::max(widest, pictures[i].width);
        alts.push_back(altFor(pictures[i].altText, pictures[i].display, i));
    }
    const WebGrid grid = pageGrid(info.layout, widest);

    // The first page steps back to the contents, the last has no next page.
    std::string navigation = navLink(info.prefix, std::max(info.pageNumber - 1, 0), "prev",
                                     "p2hprev.gif", 35, "Previous page");
    navigation += navLink(info.prefix, 0, "", "homebutt.gif", 70, "Contents");
    if (info.pageNumber < info.pageCount) {
        navigation +=
            navLink(info.prefix, info.pageNumber + 1, "next", "p2hnext.gif", 35, "Next page");
    } else {
        navigation += "<span class=\"gap\"></span>";
    }

    std::string page =
        pageStart(info, title + std::string(kDash) + where, description(title, where, alts), grid);
    page += pageHeader(
        info, "Page " + std::to_string(info.pageNumber) + " of " + std::to_string(info.pageCount),
        navigation);
    page += "<main>\n<div class=\"grid\">\n";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const WebPicture& picture = pictures[i];
        const bool clip = !picture.clip.empty();
        // A clip's links open the clip itself where scripts do not run.
        const std::string display = encodePath(clip ? picture.clip : picture.display);
        const std::string number = attribute("data-n", std::to_string(i));
        page += std::string("<figure class=\"panel\"><a class=\"pic") + (clip ? " clip" : "") +
                "\"" + attribute("href", display) + number + clipAttributes(picture);
        if (!picture.original.empty()) {
            page += attribute("data-original", encodePath(picture.original));
        }
        page += ">" +
                imageTag({picture.thumb, picture.thumb2x, picture.width, picture.height, alts[i]},
                         i, static_cast<std::size_t>(grid.columns)) +
                clipMark(clip, picture.clipSeconds) + "</a>\n<figcaption><a";
        page += picture.link.empty() ? attribute("href", display) + number
                                     : attribute("href", encodePath(picture.link));
        page += ">" + picture.captionHtml + "</a></figcaption></figure>\n";
    }
    return page + "</div>\n</main>\n" + pageEnd();
}

std::string webTocPage(const WebPageInfo& info, const std::vector<WebTocEntry>& entries) {
    const std::string title = webTitleText(info.titleHtml);
    int widest = 0;
    std::vector<std::string> alts;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        widest = std::max(widest, entries[i].width);
        alts.push_back(altFor(entries[i].altText, entries[i].thumb, i));
    }
    const WebGrid grid{widest, 4, 2};
    std::string navigation;
    if (info.pageCount > 0) {
        navigation = navLink(info.prefix, 1, "next", "p2hnext.gif", 35, "First page");
    }

    for (const AlbumLink& album : info.albums.subAlbums) {
        widest = std::max(widest, album.coverWidth);
    }
    const std::string where = info.albums.crumbs.size() > 1
                                  ? info.albums.crumbs.back().titleHtml + std::string(kDash)
                                  : "";
    std::string page = pageStart(info, title + std::string(kDash) + where + "contents",
                                 description(title,
                                             "contents, " + std::to_string(info.pageCount) +
                                                 (info.pageCount == 1 ? " page" : " pages"),
                                             alts),
                                 grid);
    page += pageHeader(info, "Contents", navigation);
    page += "<main>\n" + albumCards(info.albums.subAlbums) + "<div class=\"grid\">\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const WebTocEntry& entry = entries[i];
        const std::string href =
            attribute("href", encodeUrlName(webPageFileName(info.prefix, entry.pageNumber)));
        page += std::string("<figure class=\"panel\"><a") + (entry.clip ? " class=\"clip\"" : "") +
                href + ">" +
                imageTag({entry.thumb, entry.thumb2x, entry.width, entry.height, alts[i]}, i,
                         static_cast<std::size_t>(grid.columns)) +
                clipMark(entry.clip, entry.clipSeconds) + "</a>\n<figcaption><a" + href + ">" +
                entry.captionHtml + "</a></figcaption></figure>\n";
    }
    return page + "</div>\n</main>\n" + pageEnd();
}

} // namespace vistrel
