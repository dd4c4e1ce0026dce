/*
 * Loads a theme folder into a WebTheme and fills its templates. loadWebTheme resolves a shipped
 * name or a folder of one's own, then reads each file through readThemeFile, falling back to the
 * classic theme's file of the same name. It strips comments and line breaks from the style sheet
 * and parses every template listed by webTemplateFiles with words allowed, so a bad template fails
 * before any page is written. fillWebTemplate adds the words a template names before filling it;
 * fillTemplate builds a one-off template whose parts are exactly the given keys.
 */
#include "render/web/web_theme.h"

#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_error.h"
#include "render/web/web_words.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace vistrel {

namespace {

// Far more than any theme file needs; a larger file is not a theme's.
constexpr std::size_t kMaxThemeFile = 1 << 20;

// A theme's own file, nullopt when the theme has none.
std::optional<std::string> readThemeFile(const std::string& folder, const char* name) {
    const std::string path = joinPath(folder, name);
    std::error_code error;
    // symlink_status does not follow a link, so a dangling link still counts as present and goes
    // to readRegularFile rather than falling back to the classic file; a status error leaves the
    // file treated as absent.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return std::nullopt;
    }
    // As the pictures' folder is read: a link is followed only inside the theme's folder, so
    // that a theme cannot put a private file into every page.
    FileRead read = readRegularFile(path, kMaxThemeFile, LinkPolicy::linksWithin(folder));
    // A present file that readRegularFile refuses throws the error it describes; it never falls
    // back to the classic theme's file.
    if (!read.bytes) {
        throw read.error(path);
    }
    return std::move(read.bytes);
}

// The style sheet goes into every page: its comments are for the theme's author only.
std::string withoutComments(std::string_view css) {
    std::string out;
    std::size_t at = 0;
    while (at < css.size()) {
        const std::size_t start = css.find("/*", at);
        if (start == std::string_view::npos) {
            out += css.substr(at);
            break;
        }
        out += css.substr(at, start - at);
        const std::size_t end = css.find("*/", start + 2);
        at = end == std::string_view::npos ? css.size() : end + 2;
    }
    // Line breaks between rules are for the author too.
    out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
    return out;
}

bool isThemeName(std::string_view name) {
    // Refuses the names "." and "..", which would not name a theme under the themes folder, and
    // any name with a '/'.
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

} // namespace

// Built once, on the first call; page.html must stay first, since webTemplateParts reads front().
// A part given a second list (crumbs, lines, details) is a list whose items have those parts.
const std::vector<WebTemplateFile>& webTemplateFiles() {
    // Sources are ready for src and srcset; width and height are set together or not at all.
    static const std::vector<WebTemplateFile> files = {
        {WebTemplate::Page,
         "page.html",
         {{"generator"},
          {"title"},
          {"description"},
          {"head"},
          {"style"},
          {"kind"},
          {"crumbs"},
          {"heading"},
          {"subtitle"},
          {"about"},
          {"content"},
          {"navigation"},
          {"scripts"},
          {"lang"},
          {"dir"}}},
        {WebTemplate::Contents, "contents.html", {{"albums"}, {"rows"}, {"pictures"}}},
        {WebTemplate::Picture,
         "picture.html",
         {{"display"},
          {"clip"},
          {"srcset"},
          {"sizes"},
          {"width"},
          {"height"},
          {"alt"},
          {"caption"},
          {"link"},
          {"details"},
          {"download"},
          {"original"}}},
        {WebTemplate::Thumbnail,
         "thumbnail.html",
         {{"href"},
          {"ratio"},
          {"clip"},
          {"number"},
          {"display"},
          {"src"},
          {"srcset"},
          {"sizes"},
          {"width"},
          {"height"},
          {"alt"},
          {"first"},
          {"lazy"},
          {"length"},
          {"caption"},
          {"link"}}},
        {WebTemplate::Album,
         "album.html",
         {{"href"},
          {"cover"},
          {"srcset"},
          {"sizes"},
          {"width"},
          {"height"},
          {"title"},
          {"count"},
          {"one"},
          {"pictures"}}},
        {WebTemplate::Button, "button.html", {{"href"}, {"label"}, {"previous"}, {"up"}, {"next"}}},
        {WebTemplate::Crumbs, "crumbs.html", {{"crumbs", {"href", "title"}}}},
        {WebTemplate::About, "about.html", {{"lines", {"text", "last"}}}},
        {WebTemplate::Details, "details.html", {{"details", {"label", "value"}}}},
        {WebTemplate::Sharing,
         "sharing.html",
         {{"address"}, {"title"}, {"description"}, {"image"}}},
        {WebTemplate::Scripts,
         "scripts.html",
         {{"album"}, {"details"}, {"words-js"}, {"viewer-js"}, {"details-js"}, {"navigation-js"}}},
    };
    return files;
}

const std::vector<std::string>& webTemplateParts() {
    // Computed once from page.html's entry: the names only, in their listed order.
    static const std::vector<std::string> parts = [] {
        std::vector<std::string> names;
        for (const TemplatePart& part : webTemplateFiles().front().parts) {
            names.push_back(part.name);
        }
        return names;
    }();
    return parts;
}

std::vector<std::string> shippedThemes(const std::string& appFolder) {
    std::vector<std::string> names;
    std::error_code error;
    // A missing or unreadable themes folder sets error and leaves the loop empty, so the result is
    // an empty list rather than an exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(joinPath(appFolder, "themes"), error)) {
        if (entry.is_directory(error)) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // When exactly one of a and b is the default, it goes first; otherwise names compare as
        // strings, so {"night", "classic", "air"} becomes classic, air, night.
        return (a == kDefaultTheme) != (b == kDefaultTheme) ? a == kDefaultTheme : a < b;
    });
    return names;
}

WebTheme loadWebTheme(const std::string& theme, const std::string& appFolder) {
    const std::string classicFolder = joinPath(joinPath(appFolder, "themes"), kDefaultTheme);
    // Any '/' makes the setting a folder path used as given; otherwise it is a name under
    // appFolder/themes, and an empty setting means the classic theme.
    const bool ownFolder = theme.find('/') != std::string::npos;
    const std::string name = theme.empty() ? kDefaultTheme : theme;
    if (!ownFolder && !isThemeName(name)) {
        throw RunError("There is no theme \"" + name + "\".", name, "not a theme's name");
    }
    const std::string folder = ownFolder ? theme : joinPath(joinPath(appFolder, "themes"), name);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        // The shipped themes go into the message only when a name, not a folder, was given.
        std::string known;
        for (const std::string& shipped : shippedThemes(appFolder)) {
            known += (known.empty() ? "" : ", ") + shipped;
        }
        throw RunError(ownFolder
                           ? "The theme folder \"" + folder + "\" does not exist."
                           : "There is no theme \"" + name + "\". The themes are: " + known + ".",
                       folder, "no such theme");
    }
    // The theme's own file, else the classic theme's, and where it was read.
    const auto part = [&](const char* file) -> std::pair<std::string, std::string> {
        // The second member is the path the text came from, so a template error names the file
        // that was actually read.
        if (auto own = readThemeFile(folder, file)) {
            return {std::move(*own), joinPath(folder, file)};
        }
        if (auto classic = readThemeFile(classicFolder, file)) {
            return {std::move(*classic), joinPath(classicFolder, file)};
        }
        throw RunError("The theme \"" + name + "\" has no " + file +
                           ", and neither has the classic theme.",
                       joinPath(folder, file), "a theme file is missing");
    };
    WebTheme loaded;
    loaded.name = ownFolder ? extractFileName(folder) : name;
    loaded.style = withoutComments(part("style.css").first);
    loaded.viewerScript = part("viewer.js").first;
    loaded.navigationScript = part("navigation.js").first;
    loaded.detailsScript = part("details.js").first;
    // A template that names a part its kind has not is told now, before anything is written.
    for (const WebTemplateFile& file : webTemplateFiles()) {
        auto [text, path] = part(file.file);
        // words is true, so every theme template may name {{w-KEY}}; the map holds one entry per
        // listed file, keyed by kind.
        loaded.templates.emplace(file.kind,
                                 ThemeTemplate(std::move(text), file.parts, path, true));
    }
    loaded.pageTemplate = loaded.templates.at(WebTemplate::Page).text();
    return loaded;
}

std::string fillWebTemplate(const WebTheme& theme, WebTemplate kind, const TemplateValues& values,
                            const WebWords* words) {
    // at throws std::out_of_range for a kind that was not loaded.
    const ThemeTemplate& filled = theme.templates.at(kind);
    if (filled.wordKeys().empty()) {
        return filled.fill(values);
    }
    // The values are copied so that each named word can be added; without a WebWords each word is
    // empty text, which counts as not set, so {{#w-KEY}} hides its section.
    TemplateValues withWords = values;
    for (const std::string& key : filled.wordKeys()) {
        withWords.text("w-" + key, words != nullptr ? words->html(key) : std::string());
    }
    return filled.fill(withWords);
}

std::string fillTemplate(std::string_view text, const std::map<std::string, std::string>& values,
                         const std::string& templateFile) {
    // Every key becomes a text part, so the template may name only those keys; words are off, so
    // {{w-x}} is an unknown part unless "w-x" is itself a key. The template is parsed anew on
    // every call.
    std::vector<TemplatePart> parts;
    TemplateValues filled;
    for (const auto& [name, value] : values) {
        parts.push_back({name});
        filled.text(name, value);
    }
    return ThemeTemplate(std::string(text), parts, templateFile).fill(filled);
}

} // namespace vistrel
