#pragma once

#include "render/web/web_template.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// The templates of a theme: one per kind of page content, and one per part that a page
// repeats or that several kinds of page share. The page frame (page.html) holds the rest.
enum class WebTemplate {
    Page,      // page.html: the whole page around its content
    Contents,  // contents.html: an album page's cards and pictures
    Picture,   // picture.html: a picture's own page
    Thumbnail, // thumbnail.html: a picture's thumbnail and caption on its album's page
    Album,     // album.html: an album's card on the page of the album above it
    Button,    // button.html: a navigation button, or the place of one a page lacks
    Crumbs,    // crumbs.html: the trail from the top album
    About,     // about.html: the album's description
    Details,   // details.html: how a picture was taken, on its own page
    Sharing,   // sharing.html: the sharing tags in the head
    Scripts,   // scripts.html: the viewer's and the navigation's scripts
};

// A template's file in the theme's folder and the parts it may name, besides the words of
// the page's language ({{w-KEY}}), which every template may name.
struct WebTemplateFile {
    WebTemplate kind;
    const char* file;
    std::vector<TemplatePart> parts;
};

// Every template of a theme, page.html first.
const std::vector<WebTemplateFile>& webTemplateFiles();

// A look for web-ready pages, read from a folder of data files: the templates (page.html
// and the others of webTemplateFiles()), the style sheet (style.css) and the scripts
// (viewer.js, navigation.js, and details.js for galleries that show how pictures were
// taken). A theme may leave files out; those come from the classic theme.
struct WebTheme {
    std::string name;
    std::string pageTemplate;
    std::string style;
    std::string viewerScript;
    std::string navigationScript;
    std::string detailsScript;
    // Every template, read and checked, page.html's too.
    std::map<WebTemplate, ThemeTemplate> templates;
};

inline constexpr char kDefaultTheme[] = "classic";

// The themes that ship with the program, by name, sorted; "classic" first.
std::vector<std::string> shippedThemes(const std::string& appFolder);

// The theme a setting names: a shipped theme's name, or the path of a folder of one's own
// (anything with a '/'). Throws RunError naming the folder or file when it cannot be read,
// or when a template names a part its kind has not.
WebTheme loadWebTheme(const std::string& theme, const std::string& appFolder);

class WebWords;

// theme's template of kind filled with values, and with words (escaped) for the words it
// names; without words those are left empty.
std::string fillWebTemplate(const WebTheme& theme, WebTemplate kind, const TemplateValues& values,
                            const WebWords* words = nullptr);

// The template with every {{part}} replaced by its value, in one pass: a value is never
// read for parts itself. A part without a value throws RunError naming templateFile.
std::string fillTemplate(std::string_view text, const std::map<std::string, std::string>& values,
                         const std::string& templateFile);

// The parts a page template may name.
const std::vector<std::string>& webTemplateParts();

} // namespace vistrel
