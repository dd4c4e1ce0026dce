// Any bytes as the page.html of a theme folder of one's own, or a received gallery's: the
// theme either loads, keeping the template as written, or is refused with RunError; and a
// template it takes is filled in one pass: every part's value goes in as it is, never read
// for parts itself, and the text around the parts is kept byte for byte.
#include "common/run_error.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "render/web/web_theme.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// A theme folder with every file but the template, so that nothing comes from elsewhere.
struct ThemeFolder {
    vistrel::ScratchFolder app{"theme"};
    std::string folder = app.path() + "/mine";
    std::string page = app.file("mine/page.html");
    ThemeFolder() {
        for (const char* name : {"style.css", "viewer.js", "navigation.js", "details.js"}) {
            vistrel::writeScratch(app.file(std::string("mine/") + name), "/* theme */");
        }
    }
};

using Values = std::map<std::string, std::string>;

std::string fill(const std::string& text, const Values& values) {
    try {
        return vistrel::fillTemplate(text, values, "mine/page.html");
    } catch (const vistrel::RunError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        vistrel::fuzzCheck(false, "a template the theme took fills in every part");
    }
    return {};
}

// Each part's value is the mention of the part `step` places on in the list.
Values mentions(std::size_t step) {
    const std::vector<std::string>& parts = vistrel::webTemplateParts();
    Values values;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        values[parts[i]] = "{{" + parts[(i + step) % parts.size()] + "}}";
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ThemeFolder theme;
    const std::string text(vistrel::fuzzBytes(data, size));
    vistrel::writeScratch(theme.page, text);
    vistrel::WebTheme loaded;
    try {
        loaded = vistrel::loadWebTheme(theme.folder, theme.app.path());
    } catch (const vistrel::RunError&) {
        // A template naming a part no page has is refused with a message.
        return 0;
    }
    vistrel::fuzzCheck(loaded.pageTemplate == text, "the template is kept as written");
    // Each part filled with its own mention gives the template back: the text around the
    // parts is kept, and each mention is replaced by exactly its value.
    vistrel::fuzzCheck(fill(text, mentions(0)) == text, "a part's value goes in as it is");
    // Filled with another part's mention, and back: a value read for parts again would have
    // moved on twice, and not come back.
    const std::size_t count = vistrel::webTemplateParts().size();
    const std::string moved = fill(text, mentions(1));
    vistrel::fuzzCheck(fill(moved, mentions(count - 1)) == text,
                       "a part's value is never filled in itself");
    return 0;
}
