#pragma once

#include "web_page_style.h"
#include "web_page_writer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// What every kind of web-ready page shares: its head, its header and its end.

// U+2013, written as UTF-8 like the rest of the page.
inline constexpr std::string_view kWebDash = " \xE2\x80\x93 ";

// ` name="value"`; value is written as given.
std::string htmlAttribute(std::string_view name, std::string_view value);

// A picture's alt text, escaped: the text given, else the file's own name without its
// folders, else "Picture N".
std::string webAltText(const std::string& altText, std::string_view path, std::size_t index);

// A navigation button: a link (already encoded) around one of the gallery's button images.
std::string webNavLink(std::string_view encodedHref, std::string_view rel, std::string_view image,
                       int width, std::string_view alt);

// The page's description: the title, where the page is, and the first few alt texts.
std::string webDescription(const std::string& title, const std::string& where,
                           const std::vector<std::string>& alts);

std::string webPageStart(const WebPageInfo& info, const std::string& title,
                         const std::string& description, const WebGrid& grid);
std::string webPageHeader(const WebPageInfo& info, const std::string& subtitle,
                          const std::string& navigation);
// The scripts and the closing tags; gallery pages add the viewer and the album's list.
std::string webPageEnd(const WebPageInfo& info, bool withViewer);

} // namespace vistrel
