/*
 * Builds the absolute addresses a web-ready page names itself by, the sharing tags that carry them
 * into the page's head through the theme's sharing template, and the sitemap that lists them. Each
 * page address goes through webSharedAddress, which puts the album's folder before the file, and
 * then siteFileAddress. Every address passes through escapedAddress before it lands in markup.
 */
#include "render/web/web_sharing_tags.h"

#include "common/site_address.h"
#include "render/web/web_theme.h"

namespace vistrel {

namespace {

// Addresses are ASCII without quotes or angle brackets (see siteAddressProblem); only '&'
// needs escaping, in an attribute or in XML alike.
std::string escapedAddress(std::string_view address) {
    std::string text;
    for (const char letter : address) {
        // Each '&' becomes &amp; and every other character is copied, so "a?x=1&y=2" gives
        // "a?x=1&amp;y=2".
        text += letter == '&' ? std::string("&amp;") : std::string(1, letter);
    }
    return text;
}

} // namespace

std::string webSharedAddress(const WebSharing& sharing, std::string_view path) {
    // The top album's files sit directly under the site address; otherwise the album's folder
    // leads, so albumPath "trips/rome" and path "index.html" give "trips/rome/index.html".
    const std::string inGallery =
        sharing.albumPath.empty() ? std::string(path) : sharing.albumPath + "/" + std::string(path);
    return siteFileAddress(sharing.siteAddress, inGallery);
}

std::string webSharingTags(const WebTheme& theme, const WebSharing& sharing,
                           const std::string& titleText, const std::string& description,
                           const WebWords* words) {
    if (sharing.siteAddress.empty()) {
        return {};
    }
    return fillWebTemplate(
        theme, WebTemplate::Sharing,
        TemplateValues()
            .text("address", escapedAddress(webSharedAddress(sharing, sharing.pageName)))
            .text("title", titleText)
            .text("description", description)
            .text("image", sharing.image.empty()
                               ? std::string()
                               : escapedAddress(webSharedAddress(sharing, sharing.image))),
        words);
}

std::string webSitemap(const std::vector<std::string>& addresses) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + std::string(kSitemapMark) +
                      "\n<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
    for (const std::string& address : addresses) {
        xml += "<url><loc>" + escapedAddress(address) + "</loc></url>\n";
    }
    return xml + "</urlset>\n";
}

} // namespace vistrel
