/*
 * Turns a picture's detail lines into web output. It supplies the language's labels and date
 * formatter for reading details, an HTML list from the theme's details template, and a JSON
 * fragment for the album's script data. The list and the fragment are both empty for a picture
 * with no lines.
 */
#include "render/web/web_details.h"

#include "common/html_text.h"
#include "render/web/web_picture_page.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"

namespace vistrel {

DetailWords webDetailWords(const WebWords& words) {
    DetailWords detail{words.text("detail.camera"),       words.text("detail.lens"),
                       words.text("detail.focal-length"), words.text("detail.equivalent"),
                       words.text("detail.exposure"),     words.text("detail.iso"),
                       words.text("detail.taken")};
    // The words outlive the run's reading of the details.
    detail.date = [&words](int year, int month, int day, int hour, int minute) {
        return words.dateTime(year, month, day, hour, minute);
    };
    return detail;
}

std::string webDetailsList(const WebTheme& theme, const std::vector<PictureDetail>& lines,
                           const WebWords* words) {
    if (lines.empty()) {
        return {};
    }
    std::vector<TemplateValues> items;
    for (const PictureDetail& line : lines) {
        // Labels and values arrive as plain text, so both are escaped here.
        items.push_back(TemplateValues()
                            .text("label", escapeHtmlText(line.label))
                            .text("value", escapeHtmlText(line.value)));
    }
    return fillWebTemplate(theme, WebTemplate::Details, TemplateValues().list("details", items),
                           words);
}

std::string webDetailsJson(const std::vector<PictureDetail>& lines) {
    if (lines.empty()) {
        return {};
    }
    // Begins with a comma so it can follow another member of an object; two lines give
    // ,"details":[["Camera","X"],["ISO","100"]].
    std::string json = ",\"details\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        json += (i == 0 ? "[" : ",[") + jsonString(lines[i].label) + "," +
                jsonString(lines[i].value) + "]";
    }
    return json + "]";
}

} // namespace vistrel
