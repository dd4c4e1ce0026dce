#include "render/web/web_album_parts.h"

#include "common/html_text.h"
#include "render/web/web_image_sources.h"

namespace vistrel {

namespace {

std::string attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string countText(int count) {
    return std::to_string(count) + (count == 1 ? " picture" : " pictures");
}

} // namespace

std::string albumCrumbs(const AlbumNavigation& navigation) {
    if (navigation.crumbs.empty()) {
        return "";
    }
    std::string html = "<nav class=\"crumbs\" aria-label=\"Albums\"><ol>";
    for (const AlbumLink& crumb : navigation.crumbs) {
        html += crumb.href.empty() ? "<li aria-current=\"page\">" + crumb.titleHtml + "</li>"
                                   : "<li><a" + attribute("href", encodeUrlPath(crumb.href)) + ">" +
                                         crumb.titleHtml + "</a></li>";
    }
    return html + "</ol></nav>\n";
}

std::string albumDescription(const AlbumNavigation& navigation) {
    if (navigation.description.empty()) {
        return "";
    }
    std::string html = "<p class=\"about\">";
    const std::string& text = navigation.description;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        html += escapeHtmlText(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        html += "<br>";
        start = end + 1;
    }
    return html + "</p>\n";
}

std::string albumCards(const std::vector<AlbumLink>& albums, const WebGrid& grid) {
    if (albums.empty()) {
        return "";
    }
    std::string html = "<div class=\"grid albums\">\n";
    for (const AlbumLink& album : albums) {
        const std::string href = attribute("href", encodeUrlPath(album.href));
        html += "<figure class=\"panel\">";
        if (!album.coverThumb.empty()) {
            const std::string src = encodeUrlPath(album.coverThumb);
            html += "<a" + href + "><img" + attribute("src", src) +
                    thumbnailSources({album.coverThumb, album.coverWidth},
                                     {album.coverThumb2x, album.coverThumb2xWidth},
                                     album.coverWidth, grid);
            if (album.coverWidth > 0 && album.coverHeight > 0) {
                html += attribute("width", std::to_string(album.coverWidth)) +
                        attribute("height", std::to_string(album.coverHeight));
            }
            html += attribute("alt", album.titleHtml) + " decoding=\"async\"></a>\n";
        }
        // The cover is the album's one link; an album without one is reached by its title.
        html += "<figcaption>" +
                (album.coverThumb.empty() ? "<a" + href + ">" + album.titleHtml + "</a>"
                                          : album.titleHtml) +
                " <small>" + countText(album.pictureCount) + "</small></figcaption></figure>\n";
    }
    return html + "</div>\n";
}

} // namespace vistrel
