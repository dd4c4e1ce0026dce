#include "render/web/web_page_frame.h"

#include "common/html_text.h"
#include "render/web/web_album_parts.h"
#include "render/web/web_theme.h"

#include <stdexcept>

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

std::string_view arrowPath(WebArrow arrow) {
    switch (arrow) {
    case WebArrow::Previous:
        return "M10 3 5 8l5 5";
    case WebArrow::Next:
        return "M6 3l5 5-5 5";
    case WebArrow::Up:
        break;
    }
    return "M3 10l5-5 5 5";
}

std::string scripts(const WebPageInfo& info, bool withViewer) {
    std::string end;
    if (withViewer && !info.albumScript.empty()) {
        end += "<script" + htmlAttribute("src", encodeUrlPath(info.albumScript)) + "></script>\n";
        end += "<script>" + info.theme->viewerScript + "</script>\n";
        if (info.details) {
            end += "<script>" + info.theme->detailsScript + "</script>\n";
        }
    }
    return end + "<script>" + info.theme->navigationScript + "</script>\n";
}

} // namespace

std::string htmlAttribute(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string webAltText(const std::string& altText, std::string_view path, std::size_t index) {
    return altText.empty() ? nameAlt(path, index) : escapeHtmlText(altText);
}

std::string webNavLink(std::string_view encodedHref, std::string_view rel, WebArrow arrow,
                       std::string_view label) {
    std::string link = "<a class=\"go\"" + htmlAttribute("href", encodedHref);
    if (!rel.empty()) {
        link += htmlAttribute("rel", rel);
    }
    const std::string svg = "<svg viewBox=\"0 0 16 16\" aria-hidden=\"true\"><path d=\"" +
                            std::string(arrowPath(arrow)) + "\"/></svg>";
    // The arrow points the way: before the label going back or up, after it going on.
    return link + ">" +
           (arrow == WebArrow::Next ? std::string(label) + svg : svg + std::string(label)) + "</a>";
}

std::string webDescription(const std::string& title, const std::string& where,
                           const std::vector<std::string>& alts) {
    std::string text = title + std::string(kWebDash) + where;
    for (std::size_t i = 0; i < alts.size() && i < kDescribedPictures; ++i) {
        text += (i == 0 ? ": " : ", ") + alts[i];
    }
    return text + (alts.size() > kDescribedPictures ? " and more." : ".");
}

std::string webPage(const WebPageInfo& info, const WebPageParts& parts) {
    if (info.theme == nullptr) {
        throw std::logic_error("a web-ready page needs a theme");
    }
    std::string heading = info.titleHtml;
    if (webTitleText(info.titleHtml) == kFallbackTitle) {
        heading = kFallbackTitle;
    }
    const std::map<std::string, std::string> values = {
        {"generator", kWebPageGeneratorLine},
        {"title", parts.title},
        {"description", parts.description},
        {"head", webSharingTags(info.sharing, parts.title, parts.description)},
        {"style", webStyleVariables(info.textColor, encodeUrlPath(info.background), parts.grid) +
                      info.theme->style},
        {"kind", parts.kind},
        {"crumbs", albumCrumbs(info.albums)},
        {"heading", heading},
        {"subtitle", parts.subtitle},
        {"about", albumDescription(info.albums)},
        {"navigation", parts.navigation},
        {"content", parts.content},
        {"scripts", scripts(info, parts.withViewer)},
    };
    return fillTemplate(info.theme->pageTemplate, values, info.theme->name + "/page.html");
}

} // namespace vistrel
