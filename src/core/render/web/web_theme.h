#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// A look for web-ready pages, read from a folder of data files: the page template
// (page.html), its style sheet (style.css) and its scripts (viewer.js, navigation.js, and
// details.js for galleries that show how pictures were taken). A theme may leave files out;
// those come from the classic theme.
struct WebTheme {
    std::string name;
    std::string pageTemplate;
    std::string style;
    std::string viewerScript;
    std::string navigationScript;
    std::string detailsScript;
};

inline constexpr char kDefaultTheme[] = "classic";

// The themes that ship with the program, by name, sorted; "classic" first.
std::vector<std::string> shippedThemes(const std::string& appFolder);

// The theme a setting names: a shipped theme's name, or the path of a folder of one's own
// (anything with a '/'). Throws RunError naming the folder or file when it cannot be read,
// or when its template names a part no page has.
WebTheme loadWebTheme(const std::string& theme, const std::string& appFolder);

// The template with every {{part}} replaced by its value, in one pass: a value is never
// read for parts itself. A part without a value throws RunError naming templateFile.
std::string fillTemplate(std::string_view text, const std::map<std::string, std::string>& values,
                         const std::string& templateFile);

// The parts a page template may name.
const std::vector<std::string>& webTemplateParts();

} // namespace vistrel
