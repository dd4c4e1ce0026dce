#include "render/web/web_details.h"

#include "common/html_text.h"
#include "render/web/web_picture_page.h"
#include "render/web/web_theme.h"

namespace vistrel {

std::string webDetailsList(const WebTheme& theme, const std::vector<PictureDetail>& lines) {
    if (lines.empty()) {
        return {};
    }
    std::vector<TemplateValues> items;
    for (const PictureDetail& line : lines) {
        items.push_back(TemplateValues()
                            .text("label", escapeHtmlText(line.label))
                            .text("value", escapeHtmlText(line.value)));
    }
    return fillWebTemplate(theme, WebTemplate::Details, TemplateValues().list("details", items));
}

std::string webDetailsJson(const std::vector<PictureDetail>& lines) {
    if (lines.empty()) {
        return {};
    }
    std::string json = ",\"details\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        json += (i == 0 ? "[" : ",[") + jsonString(lines[i].label) + "," +
                jsonString(lines[i].value) + "]";
    }
    return json + "]";
}

} // namespace vistrel
