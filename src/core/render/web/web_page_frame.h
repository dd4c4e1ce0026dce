#pragma once

#include "render/web/web_page_style.h"
#include "render/web/web_page_writer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// What every kind of web-ready page shares: the theme's page template filled in.

// U+2013, written as UTF-8 like the rest of the page.
inline constexpr std::string_view kWebDash = " \xE2\x80\x93 ";

// A picture's alt text, escaped: the text given, else the file's own name made readable,
// else words' "Picture N" (in English without words).
std::string webAltText(const std::string& altText, std::string_view path, std::size_t index,
                       const WebWords* words = nullptr);

// Where a navigation link leads, which its arrow shows.
enum class WebArrow { Previous, Up, Next };

// A navigation link (href already encoded) from the theme's button.html: its label beside
// an arrow. Without an href, the place of a link a page does not have, so that the others
// keep their places.
std::string webNavLink(const WebTheme& theme, std::string_view encodedHref, WebArrow arrow,
                       std::string_view label);

// The page's description: the title, where the page is, and the first few alt texts ("and
// more" in words' language, in English without words).
std::string webDescription(const std::string& title, const std::string& where,
                           const std::vector<std::string>& alts, const WebWords* words = nullptr);

// What a page puts into its theme's template.
struct WebPageParts {
    std::string kind; // "album" or "picture"
    std::string title;
    std::string description;
    WebGrid grid;
    std::string subtitle;
    std::string navigation;
    std::string content;
    // Gallery pages run the viewer over the album's list.
    bool withViewer = false;
};

// The page's title text: the album's title, then the gallery's, where they differ.
std::string webPageTitle(const WebPageInfo& info);

// info.theme and info.words, which every page needs.
const WebTheme& webTheme(const WebPageInfo& info);
const WebWords& webWords(const WebPageInfo& info);

// The whole page: info.theme's template with the parts, the header's album parts and the
// scripts, in info.words' language.
std::string webPage(const WebPageInfo& info, const WebPageParts& parts);

} // namespace vistrel
