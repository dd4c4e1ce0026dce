/*
 * Builds the album-only fragments of a web page by filling the theme's templates: a breadcrumb
 * trail, a multi-line description, and one card per sub-album. Each function returns an empty
 * string when there is nothing to show, so the page drops that part. Hrefs and cover paths are
 * URL-encoded here, while titles arrive as HTML already.
 */
#include "render/web/web_album_parts.h"

#include "common/html_text.h"
#include "render/web/web_image_sources.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"

namespace vistrel {

std::string albumCrumbs(const WebTheme& theme, const WebWords& words,
                        const AlbumNavigation& navigation) {
    // The top album's page has its title as heading: nothing above it to show.
    if (navigation.crumbs.size() < 2) {
        return "";
    }
    // One template entry per crumb, in navigation's order, the page's own album included.
    std::vector<TemplateValues> crumbs;
    for (const AlbumLink& crumb : navigation.crumbs) {
        crumbs.push_back(TemplateValues()
                             .text("href", encodeUrlPath(crumb.href))
                             .text("title", crumb.titleHtml));
    }
    return fillWebTemplate(theme, WebTemplate::Crumbs, TemplateValues().list("crumbs", crumbs),
                           &words);
}

std::string albumDescription(const WebTheme& theme, const WebWords& words,
                             const AlbumNavigation& navigation) {
    if (navigation.description.empty()) {
        return "";
    }
    std::vector<TemplateValues> lines;
    const std::string& text = navigation.description;
    // Splits on newlines, one entry per line: "a\nb" yields "a" then "b" with last set, and a
    // trailing newline yields a final empty entry.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // With end at npos, end - start wraps to a huge count, so substr takes the rest of the
        // text.
        lines.push_back(TemplateValues()
                            .text("text", escapeHtmlText(text.substr(start, end - start)))
                            .flag("last", end == std::string::npos));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return fillWebTemplate(theme, WebTemplate::About, TemplateValues().list("lines", lines),
                           &words);
}

std::string albumCards(const WebTheme& theme, const WebWords& words,
                       const std::vector<AlbumLink>& albums) {
    std::string cards;
    for (const AlbumLink& album : albums) {
        TemplateValues card;
        // count and one let the template choose singular or plural markup; pictures is already the
        // language's plural-form phrase.
        card.text("href", encodeUrlPath(album.href))
            .text("cover", encodeUrlPath(album.coverThumb))
            .text("title", album.titleHtml)
            .text("count", std::to_string(album.pictureCount))
            .flag("one", album.pictureCount == 1)
            .text("pictures", words.countHtml("pictures", album.pictureCount));
        putSize(card, album.coverWidth, album.coverHeight);
        WebSources sources;
        // Without a cover thumbnail no srcset is tried, and putSources writes empty srcset and
        // sizes.
        if (!album.coverThumb.empty()) {
            sources = thumbnailSources({album.coverThumb, album.coverWidth},
                                       {album.coverThumb2x, album.coverThumb2xWidth},
                                       album.coverWidth, {});
            // sizes is non-empty only when two distinct known widths gave a srcset; the sizes
            // derived from an empty WebGrid are then replaced with the card's own.
            if (!sources.sizes.empty()) {
                sources.sizes = webCardSizes();
            }
        }
        putSources(card, sources);
        cards += fillWebTemplate(theme, WebTemplate::Album, card, &words);
    }
    return cards;
}

} // namespace vistrel
