#include "web_page_frame.h"

#include "html_text.h"
#include "web_album_parts.h"
#include "web_details.h"
#include "web_page_script.h"

namespace vistrel {

namespace {

constexpr std::string_view kFallbackTitle = "Picture gallery";
// Alt texts quoted in a page's description, enough for a search result's snippet.
constexpr std::size_t kDescribedPictures = 3;

// The file's own name, without its folders, as the alt text of last resort.
std::string nameAlt(std::string_view path, std::size_t index) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.empty() ? "Picture " + std::to_string(index + 1) : escapeHtmlText(name);
}

} // namespace

std::string htmlAttribute(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string webAltText(const std::string& altText, std::string_view path, std::size_t index) {
    return altText.empty() ? nameAlt(path, index) : escapeHtmlText(altText);
}

std::string webNavLink(std::string_view encodedHref, std::string_view rel, std::string_view image,
                       int width, std::string_view alt) {
    std::string link = "<a" + htmlAttribute("href", encodedHref);
    if (!rel.empty()) {
        link += htmlAttribute("rel", rel);
    }
    return link + "><img" + htmlAttribute("src", image) +
           htmlAttribute("width", std::to_string(width)) + htmlAttribute("height", "35") +
           htmlAttribute("alt", alt) + "></a>";
}

std::string webDescription(const std::string& title, const std::string& where,
                           const std::vector<std::string>& alts) {
    std::string text = title + std::string(kWebDash) + where;
    for (std::size_t i = 0; i < alts.size() && i < kDescribedPictures; ++i) {
        text += (i == 0 ? ": " : ", ") + alts[i];
    }
    return text + (alts.size() > kDescribedPictures ? " and more." : ".");
}

std::string webPageStart(const WebPageInfo& info, const std::string& title,
                         const std::string& description, const WebGrid& grid) {
    std::string page = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += std::string(kWebPageGeneratorLine) + "\n";
    page += "<title>" + title + "</title>\n";
    page += "<meta name=\"description\"" + htmlAttribute("content", description) + ">\n";
    page += webSharingTags(info.sharing, title, description);
    // No favicon request: a missing one would only log an error.
    page += "<link rel=\"icon\" href=\"data:,\">\n";
    page += "<style>" + webPageStyle(info.textColor, encodeUrlPath(info.background), grid) +
            "</style>\n";
    page += info.details ? "<style>" + webDetailsStyle() + "</style>\n" : "";
    return page + "</head>\n<body>\n";
}

std::string webPageHeader(const WebPageInfo& info, const std::string& subtitle,
                          const std::string& navigation) {
    std::string heading = info.titleHtml;
    if (webTitleText(info.titleHtml) == kFallbackTitle) {
        heading = kFallbackTitle;
    }
    return "<header class=\"panel\">\n" + albumCrumbs(info.albums) + "<h1>" + heading +
           "</h1>\n<p class=\"sub\">" + subtitle + "</p>\n" + albumDescription(info.albums) +
           "<nav aria-label=\"Pages\">" + navigation + "</nav>\n</header>\n";
}

std::string webPageEnd(const WebPageInfo& info, bool withViewer) {
    std::string end;
    if (withViewer && !info.albumScript.empty()) {
        end += "<script" + htmlAttribute("src", encodeUrlPath(info.albumScript)) + "></script>\n";
        end += "<script>" + std::string(webViewerScript()) + "</script>\n";
        end += info.details ? "<script>" + std::string(webDetailsScript()) + "</script>\n" : "";
    }
    return end + "<script>" + std::string(webNavigationScript()) + "</script>\n</body>\n</html>\n";
}

} // namespace vistrel
