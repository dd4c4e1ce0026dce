/*
 * Assembles a complete web-ready page from the theme's page template. webPage combines the
 * page-specific parts with the language and direction, sharing tags, style variables, album crumbs
 * and description, and the scripts block. Helpers supply alt texts with fallbacks, navigation
 * buttons, a search description and the page title. webTheme and webWords throw logic_error when
 * the info lacks a theme or words, so every page built here needs both set.
 */
#include "render/web/web_page_frame.h"

#include "common/html_text.h"
#include "render/web/web_album_parts.h"
#include "render/web/web_picture_page.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"

#include <stdexcept>

namespace vistrel {

namespace {

// Alt texts quoted in a page's description, enough for a search result's snippet.
constexpr std::size_t kDescribedPictures = 3;

// The file's own name made readable, as the alt text of last resort.
std::string nameAlt(std::string_view path, std::size_t index, const WebWords* words) {
    // Only the last path segment is made readable: "trip/img_01.jpg" passes "img_01.jpg".
    const std::size_t slash = path.rfind('/');
    const std::string name =
        readablePictureName(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (!name.empty()) {
        return escapeHtmlText(name);
    }
    // index is zero-based while the label counts from one, so index 0 becomes Picture 1.
    const std::string number = std::to_string(index + 1);
    return words != nullptr ? words->html("picture", {{"n", number}}) : "Picture " + number;
}

std::string scripts(const WebTheme& theme, const WebPageInfo& info, bool withViewer) {
    // The viewer's album script and words are written only when asked for and an album script
    // exists; the three theme scripts go in regardless.
    const bool viewer = withViewer && !info.albumScript.empty();
    // Throws when the page has no words, even when no viewer is written.
    const WebWords& words = webWords(info);
    // The scripts' words go before them, where the viewer and the details read them.
    return fillWebTemplate(
        theme, WebTemplate::Scripts,
        TemplateValues()
            .text("album", viewer ? encodeUrlPath(info.albumScript) : "")
            .flag("details", info.details)
            .text("words-js",
                  viewer ? "window.vistrelWords = " + words.scriptWordsJson() + ";" : "")
            .text("viewer-js", theme.viewerScript)
            .text("details-js", theme.detailsScript)
            .text("navigation-js", theme.navigationScript),
        &words);
}

} // namespace

std::string webAltText(const std::string& altText, std::string_view path, std::size_t index,
                       const WebWords* words) {
    // A given alt text wins; only an empty one falls back to the file name, then the numbered
    // label.
    return altText.empty() ? nameAlt(path, index, words) : escapeHtmlText(altText);
}

std::string webNavLink(const WebTheme& theme, std::string_view encodedHref, WebArrow arrow,
                       std::string_view label) {
    // Exactly one of the three flags is set, and it picks the arrow in button.html.
    return fillWebTemplate(theme, WebTemplate::Button,
                           TemplateValues()
                               .text("href", std::string(encodedHref))
                               .text("label", std::string(label))
                               .flag("previous", arrow == WebArrow::Previous)
                               .flag("up", arrow == WebArrow::Up)
                               .flag("next", arrow == WebArrow::Next));
}

std::string webDescription(const std::string& title, const std::string& where,
                           const std::vector<std::string>& alts, const WebWords* words) {
    // With alts a, b, c and d this gives title – where: a, b, c and more.
    std::string text = title + std::string(kWebDash) + where;
    for (std::size_t i = 0; i < alts.size() && i < kDescribedPictures; ++i) {
        text += (i == 0 ? ": " : ", ") + alts[i];
    }
    // Three or fewer alts are all listed, so only a fourth or later adds the and-more word.
    if (alts.size() <= kDescribedPictures) {
        return text + ".";
    }
    return text + " " + (words != nullptr ? words->html("and-more") : "and more") + ".";
}

const WebTheme& webTheme(const WebPageInfo& info) {
    if (info.theme == nullptr) {
        throw std::logic_error("a web-ready page needs a theme");
    }
    return *info.theme;
}

const WebWords& webWords(const WebPageInfo& info) {
    if (info.words == nullptr) {
        throw std::logic_error("a web-ready page needs its words");
    }
    return *info.words;
}

std::string webPageTitle(const WebPageInfo& info) {
    const std::string gallery = webTitleText(info.titleHtml, info.words);
    // Fewer than two crumbs means the page is the top album's or belongs to no album, so the
    // gallery title stands alone.
    if (info.albums.crumbs.size() < 2) {
        return gallery;
    }
    // The last crumb is the page's own album, giving for example Summer – My Gallery.
    return webTitleText(info.albums.crumbs.back().titleHtml, info.words) + std::string(kWebDash) +
           gallery;
}

std::string webPage(const WebPageInfo& info, const WebPageParts& parts) {
    const WebTheme& theme = webTheme(info);
    const WebWords& words = webWords(info);
    // An album's own title heads its pages, the gallery's is the first of the crumbs above;
    // a title that shows nothing is the language's own.
    const std::string untitled = words.html("untitled");
    // Same rule as webPageTitle: a page below the top album is headed by its own album's title.
    std::string heading =
        info.albums.crumbs.size() > 1 ? info.albums.crumbs.back().titleHtml : info.titleHtml;
    // When the heading's text form equals the untitled word, the heading becomes that word as
    // HTML.
    if (webTitleText(heading, &words) == untitled) {
        heading = untitled;
    }
    // The style variables come first, followed by the theme's own style.
    return fillWebTemplate(
        theme, WebTemplate::Page,
        TemplateValues()
            .text("lang", escapeWord(words.language()))
            .text("dir", words.direction())
            .text("generator", kWebPageGeneratorLine)
            .text("title", parts.title)
            .text("description", parts.description)
            .text("head",
                  webSharingTags(theme, info.sharing, parts.title, parts.description, &words))
            .text("style",
                  webStyleVariables(info.textColor, encodeUrlPath(info.background), parts.grid) +
                      theme.style)
            .text("kind", parts.kind)
            .text("crumbs", albumCrumbs(theme, words, info.albums))
            .text("heading", heading)
            .text("subtitle", parts.subtitle)
            .text("about", albumDescription(theme, words, info.albums))
            .text("navigation", parts.navigation)
            .text("content", parts.content)
            .text("scripts", scripts(theme, info, parts.withViewer)),
        &words);
}

} // namespace vistrel
