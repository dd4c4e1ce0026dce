#include "render/web/web_details.h"

#include "common/html_text.h"
#include "render/web/web_picture_page.h"

namespace vistrel {

std::string webDetailsList(const std::vector<PictureDetail>& lines) {
    if (lines.empty()) {
        return {};
    }
    std::string list = "<dl class=\"panel details\">";
    for (const PictureDetail& line : lines) {
        list += "<dt>" + escapeHtmlText(line.label) + "</dt><dd>" + escapeHtmlText(line.value) +
                "</dd>";
    }
    return list + "</dl>\n";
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
