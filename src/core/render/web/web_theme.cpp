#include "render/web/web_theme.h"

#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_error.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vistrel {

namespace {

// Far more than any theme file needs; a larger file is not a theme's.
constexpr std::size_t kMaxThemeFile = 1 << 20;

// A theme's own file, nullopt when the theme has none.
std::optional<std::string> readThemeFile(const std::string& folder, const char* name) {
    const std::string path = joinPath(folder, name);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return std::nullopt;
    }
    // As the pictures' folder is read: a link is followed only inside the theme's folder, so
    // that a theme cannot put a private file into every page.
    FileRead read = readRegularFile(path, kMaxThemeFile, LinkPolicy::linksWithin(folder));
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
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

} // namespace

const std::vector<std::string>& webTemplateParts() {
    static const std::vector<std::string> parts = {
        "generator", "title",    "description", "head",    "style",      "kind",   "crumbs",
        "heading",   "subtitle", "about",       "content", "navigation", "scripts"};
    return parts;
}

std::vector<std::string> shippedThemes(const std::string& appFolder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(joinPath(appFolder, "themes"), error)) {
        if (entry.is_directory(error)) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return (a == kDefaultTheme) != (b == kDefaultTheme) ? a == kDefaultTheme : a < b;
    });
    return names;
}

WebTheme loadWebTheme(const std::string& theme, const std::string& appFolder) {
    const std::string classicFolder = joinPath(joinPath(appFolder, "themes"), kDefaultTheme);
    const bool ownFolder = theme.find('/') != std::string::npos;
    const std::string name = theme.empty() ? kDefaultTheme : theme;
    if (!ownFolder && !isThemeName(name)) {
        throw RunError("There is no theme \"" + name + "\".", name, "not a theme's name");
    }
    const std::string folder = ownFolder ? theme : joinPath(joinPath(appFolder, "themes"), name);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::string known;
        for (const std::string& shipped : shippedThemes(appFolder)) {
            known += (known.empty() ? "" : ", ") + shipped;
        }
        throw RunError(ownFolder
                           ? "The theme folder \"" + folder + "\" does not exist."
                           : "There is no theme \"" + name + "\". The themes are: " + known + ".",
                       folder, "no such theme");
    }
    const auto part = [&](const char* file) {
        if (auto own = readThemeFile(folder, file)) {
            return std::move(*own);
        }
        if (auto classic = readThemeFile(classicFolder, file)) {
            return std::move(*classic);
        }
        throw RunError("The theme \"" + name + "\" has no " + file +
                           ", and neither has the classic theme.",
                       joinPath(folder, file), "a theme file is missing");
    };
    WebTheme loaded;
    loaded.name = ownFolder ? extractFileName(folder) : name;
    loaded.pageTemplate = part("page.html");
    loaded.style = withoutComments(part("style.css"));
    loaded.viewerScript = part("viewer.js");
    loaded.navigationScript = part("navigation.js");
    loaded.detailsScript = part("details.js");
    // A template that names a part no page has is told now, before anything is written.
    std::map<std::string, std::string> empty;
    for (const std::string& known : webTemplateParts()) {
        empty[known];
    }
    fillTemplate(loaded.pageTemplate, empty, joinPath(folder, "page.html"));
    return loaded;
}

std::string fillTemplate(std::string_view text, const std::map<std::string, std::string>& values,
                         const std::string& templateFile) {
    std::string out;
    out.reserve(text.size() + 4096);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find("{{", at);
        if (open == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        const std::size_t close = text.find("}}", open + 2);
        if (close == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        const std::string part(text.substr(open + 2, close - open - 2));
        const auto value = values.find(part);
        if (value == values.end()) {
            throw RunError("The page template names {{" + part + "}}, which no page has.",
                           templateFile, "unknown template part");
        }
        out += value->second;
        at = close + 2;
    }
    return out;
}

} // namespace vistrel
