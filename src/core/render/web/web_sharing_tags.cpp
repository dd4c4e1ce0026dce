#include "render/web/web_sharing_tags.h"

#include "common/site_address.h"

namespace vistrel {

namespace {

// Addresses are ASCII without quotes or angle brackets (see siteAddressProblem); only '&'
// needs escaping, in an attribute or in XML alike.
std::string escapedAddress(std::string_view address) {
    std::string text;
    for (const char letter : address) {
        text += letter == '&' ? std::string("&amp;") : std::string(1, letter);
    }
    return text;
}

std::string metaTag(std::string_view kind, std::string_view name, std::string_view content) {
    return "<meta " + std::string(kind) + "=\"" + std::string(name) + "\" content=\"" +
           std::string(content) + "\">\n";
}

} // namespace

std::string webSharedAddress(const WebSharing& sharing, std::string_view path) {
    const std::string inGallery =
        sharing.albumPath.empty() ? std::string(path) : sharing.albumPath + "/" + std::string(path);
    return siteFileAddress(sharing.siteAddress, inGallery);
}

std::string webSharingTags(const WebSharing& sharing, const std::string& titleText,
                           const std::string& description) {
    if (sharing.siteAddress.empty()) {
        return {};
    }
    const std::string address = escapedAddress(webSharedAddress(sharing, sharing.pageName));
    std::string tags = "<link rel=\"canonical\" href=\"" + address + "\">\n";
    tags += metaTag("property", "og:type", "website");
    tags += metaTag("property", "og:title", titleText);
    tags += metaTag("property", "og:description", description);
    tags += metaTag("property", "og:url", address);
    if (!sharing.image.empty()) {
        tags += metaTag("property", "og:image",
                        escapedAddress(webSharedAddress(sharing, sharing.image)));
    }
    return tags + metaTag("name", "twitter:card", "summary_large_image");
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
