#include "web_details.h"

#include "html_text.h"
#include "web_picture_page.h"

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

std::string webDetailsStyle() {
    std::string css;
    css += ".details{display:grid;grid-template-columns:auto 1fr;gap:2px 12px;max-width:40em;"
           "margin:12px auto 0;padding:8px 12px;text-align:left}";
    css += ".details dt{font-weight:bold}.details dd{margin:0;overflow-wrap:anywhere}";
    // The grid above would show a list its toggle hid.
    css += ".details[hidden]{display:none}";
    css += ".lv .lv-details{margin:0;background:#000;color:#FFF}";
    return css;
}

std::string_view webDetailsScript() {
    static constexpr std::string_view kScript = R"JS((function () {
var d = document, button, list, open = false;
function fill(details) {
  list.replaceChildren();
  details.forEach(function (line) {
    var dt = d.createElement('dt'), dd = d.createElement('dd');
    dt.textContent = line[0];
    dd.textContent = line[1];
    list.append(dt, dd);
  });
}
function build(box) {
  list = d.createElement('dl');
  list.className = 'details lv-details';
  list.id = 'lv-details';
  box.querySelector('.lv-cap').after(list);
  button = d.createElement('button');
  button.type = 'button';
  button.textContent = 'Details';
  button.setAttribute('aria-controls', list.id);
  box.querySelector('[data-do="close"]').before(button);
  button.addEventListener('click', function () {
    open = !open;
    button.setAttribute('aria-expanded', String(open));
    list.hidden = !open;
  });
}
d.addEventListener('vistrel-viewer-show', function (e) {
  var box = e.detail.box, details = e.detail.item.details || [];
  if (!button && !details.length) return;
  if (!button) build(box);
  fill(details);
  if (!details.length && d.activeElement === button) box.focus();
  button.hidden = !details.length;
  button.setAttribute('aria-expanded', String(open));
  list.hidden = !open || !details.length;
});
})();
)JS";
    return kScript;
}

} // namespace vistrel
