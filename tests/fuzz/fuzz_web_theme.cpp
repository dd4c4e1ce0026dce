// Any bytes as one template of a theme folder of one's own, or a received gallery's: page.html,
// or, when the first byte is 1 to 11, the template of that place in webTemplateFiles() with
// the rest of the bytes. The theme either loads, keeping the template as written, or is
// refused with RunError (a part its kind has not, another template included, a tag left
// open). A template it takes is filled as the pages fill it, and every value goes in as it
// is: filled with values that look like tags, the page is the one filled with plain marks,
// each mark replaced by its value. So a value is never read for parts, and what the
// template makes of itself does not depend on what the values say. And the engine, asked
// to fill the template itself, with every part set and with none, looks up no name but
// the parts of its kind.
#include "common/run_error.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "render/web/web_theme.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <kainjow/mustache.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using vistrel::TemplatePart;
using vistrel::TemplateValues;
using vistrel::WebTemplateFile;

// A theme folder with every file, each template empty but the one an input is written to,
// so that nothing comes from elsewhere.
struct ThemeFolder {
    vistrel::ScratchFolder app{"theme"};
    std::string folder = app.path() + "/mine";
    ThemeFolder() {
        for (const char* name : {"style.css", "viewer.js", "navigation.js", "details.js"}) {
            vistrel::writeScratch(app.file(std::string("mine/") + name), "/* theme */");
        }
        for (const WebTemplateFile& file : vistrel::webTemplateFiles()) {
            vistrel::writeScratch(app.file(std::string("mine/") + file.file), "");
        }
    }
};

// A byte the text does not hold and no number does, to mark values with.
std::optional<char> unusedByte(const std::string& text) {
    bool used[256] = {};
    for (const char letter : text) {
        used[static_cast<unsigned char>(letter)] = true;
    }
    for (int byte = 1; byte < 256; ++byte) {
        if (!used[byte] && !std::isdigit(byte)) {
            return static_cast<char>(byte);
        }
    }
    return std::nullopt;
}

// Values for every part of a template, two items to a list; value number n is value(n).
template <typename Value>
TemplateValues valuesFor(const std::vector<TemplatePart>& parts, Value value) {
    TemplateValues values;
    int number = 0;
    for (const TemplatePart& part : parts) {
        if (part.itemParts.empty()) {
            values.text(part.name, value(number++));
            continue;
        }
        std::vector<TemplateValues> items(2);
        for (TemplateValues& item : items) {
            for (const std::string& name : part.itemParts) {
                item.text(name, value(number++));
            }
        }
        values.list(part.name, items);
    }
    return values;
}

std::string fill(const vistrel::WebTheme& theme, const WebTemplateFile& file,
                 const TemplateValues& values) {
    try {
        return vistrel::fillWebTemplate(theme, file.kind, values);
    } catch (const vistrel::RunError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        vistrel::fuzzCheck(false, "a template the theme took fills in");
    }
    return {};
}

// What looks like tags: another part, a section, an inclusion, other delimiters.
std::string tagLike(int number) {
    return "{{title}}{{#href}}x{{/href}}{{>page}}{{{content}}}{{=<% %>=}}<%a%>{{" +
           std::to_string(number) + "}}";
}

// The filled text with each mark (mark byte, number, mark byte) replaced by tagLike(number);
// nullopt where a mark byte stands alone.
std::optional<std::string> marksReplaced(const std::string& filled, char mark) {
    std::string out;
    for (std::size_t at = 0; at < filled.size();) {
        if (filled[at] != mark) {
            out += filled[at++];
            continue;
        }
        const std::size_t end = filled.find(mark, at + 1);
        if (end == std::string::npos || end == at + 1) {
            return std::nullopt;
        }
        out += tagLike(std::stoi(filled.substr(at + 1, end - at - 1)));
        at = end + 1;
    }
    return out;
}

namespace mu = kainjow::mustache;

// The engine's lookups, each checked against the names a template of the kind may use.
class CheckedContext : public mu::basic_context<std::string> {
public:
    CheckedContext(const mu::data* data, std::vector<std::string> names)
        : m_inner(data), m_names(std::move(names)) {}
    void push(const mu::data* data) override { m_inner.push(data); }
    void pop() override { m_inner.pop(); }
    const mu::data* get(const std::string& name) const override {
        vistrel::fuzzCheck(std::find(m_names.begin(), m_names.end(), name) != m_names.end(),
                           "a template the theme took names only its parts");
        return m_inner.get(name);
    }
    const mu::data* get_partial(const std::string&) const override {
        vistrel::fuzzCheck(false, "a template the theme took includes no other");
        return nullptr;
    }

private:
    mu::context<std::string> m_inner;
    std::vector<std::string> m_names;
};

// The template filled by the engine itself, every part set (two items to a list) or none,
// through CheckedContext. The text after an opening {{ that nothing closes is left out, as
// the theme keeps it as text.
void lookUpOnlyParts(const std::string& text, const std::vector<TemplatePart>& parts,
                     const std::vector<std::string>& wordKeys) {
    const std::size_t lastClose = text.rfind("}}");
    const std::size_t open = text.find("{{", lastClose == std::string::npos ? 0 : lastClose + 2);
    mu::mustache engine{text.substr(0, open)};
    vistrel::fuzzCheck(engine.is_valid(), "a template the theme took is one to the engine");
    std::vector<std::string> names;
    // The words of its kind's language, which a template that takes words names as w-KEY.
    for (const std::string& key : wordKeys) {
        names.push_back("w-" + key);
    }
    mu::data all{mu::data::type::object};
    for (const TemplatePart& part : parts) {
        names.push_back(part.name);
        if (part.itemParts.empty()) {
            all[part.name] = mu::data("x");
            continue;
        }
        mu::data item{mu::data::type::object};
        for (const std::string& name : part.itemParts) {
            names.push_back(name);
            item[name] = mu::data("x");
        }
        mu::data list{mu::data::type::list};
        list.push_back(item);
        list.push_back(item);
        all[part.name] = std::move(list);
    }
    const mu::data none{mu::data::type::object};
    for (const mu::data* data : {static_cast<const mu::data*>(&all), &none}) {
        CheckedContext context(data, names);
        engine.render(context);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ThemeFolder theme;
    static std::string lastPath;
    const std::vector<WebTemplateFile>& files = vistrel::webTemplateFiles();
    std::size_t chosen = 0;
    std::string text(vistrel::fuzzBytes(data, size));
    if (!text.empty() && static_cast<unsigned char>(text[0]) < files.size() && text[0] != 0) {
        chosen = static_cast<unsigned char>(text[0]);
        text.erase(0, 1);
    }
    const WebTemplateFile& file = files[chosen];
    if (!lastPath.empty()) {
        vistrel::writeScratch(lastPath, "");
    }
    lastPath = theme.folder + "/" + file.file;
    vistrel::writeScratch(lastPath, text);

    vistrel::WebTheme loaded;
    try {
        loaded = vistrel::loadWebTheme(theme.folder, theme.app.path());
    } catch (const vistrel::RunError& error) {
        vistrel::fuzzCheck(error.file() == lastPath, "a refusal names the template");
        return 0;
    }
    vistrel::fuzzCheck(loaded.templates.at(file.kind).text() == text,
                       "the template is kept as written");

    // Nothing set: every section closed, nothing put in.
    fill(loaded, file, TemplateValues());
    const std::vector<std::string>& wordKeys = loaded.templates.at(file.kind).wordKeys();
    lookUpOnlyParts(text, file.parts, wordKeys);
    const std::optional<char> mark = unusedByte(text);
    if (!mark) {
        return 0;
    }
    const std::string marked = fill(loaded, file, valuesFor(file.parts, [&](int number) {
                                        return *mark + std::to_string(number) + *mark;
                                    }));
    const std::string tagged = fill(loaded, file, valuesFor(file.parts, tagLike));
    vistrel::fuzzCheck(marksReplaced(marked, *mark) == tagged,
                       "a part's value goes in as it is, never read for parts");
    if (file.kind == vistrel::WebTemplate::Page && wordKeys.empty()) {
        // The page template's own filler fills it the same way.
        std::map<std::string, std::string> values;
        int number = 0;
        for (const std::string& part : vistrel::webTemplateParts()) {
            values[part] = tagLike(number++);
        }
        vistrel::fuzzCheck(vistrel::fillTemplate(text, values, lastPath) == tagged,
                           "fillTemplate fills page.html as the pages do");
    }
    return 0;
}
