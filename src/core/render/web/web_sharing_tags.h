#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

struct WebTheme;
class WebWords;

// What a web-ready page needs to name itself when the gallery has a web address: every path
// raw ('/' between folders), encoded by the writer.
struct WebSharing {
    // The gallery's address as siteFolderAddress gives it; empty: the page carries no tags.
    std::string siteAddress;
    // The album's folder relative to the gallery's top folder; empty for the top album.
    std::string albumPath;
    // The page's file, and the display copy that stands for it, relative to the album's
    // folder; no image: no og:image.
    std::string pageName;
    std::string image;
};

// The absolute address of a file of the album (path relative to the album's folder).
std::string webSharedAddress(const WebSharing& sharing, std::string_view path);

// The lines in the page's head that name it for links and previews, from theme's
// sharing.html: its canonical address, Open Graph (title, type, address, picture,
// description) and a large-picture Twitter card. titleText and description are page text,
// escaped already; words fill the words the template names. Empty without a site address.
std::string webSharingTags(const WebTheme& theme, const WebSharing& sharing,
                           const std::string& titleText, const std::string& description,
                           const WebWords* words = nullptr);

// The first line of a sitemap's body, by which a later run knows the file as its own.
inline constexpr char kSitemapMark[] = "<!-- Vistrel web-ready gallery -->";

// sitemap.xml listing these absolute addresses, in order.
std::string webSitemap(const std::vector<std::string>& addresses);

} // namespace vistrel
