#include "common/run_error.h"
#include "render/web/web_template.h"
#include "render/web/web_theme.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace vistrel {
namespace {

using ::testing::HasSubstr;

const std::vector<TemplatePart> kParts = {{"a"}, {"b"}, {"items", {"name", "last"}}};

std::vector<TemplateValues> items(const std::vector<std::string>& names) {
    std::vector<TemplateValues> list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list.push_back(TemplateValues().text("name", names[i]).flag("last", i + 1 == names.size()));
    }
    return list;
}

TEST(ThemeTemplate, PutsValuesInAsGivenAndShowsSectionsWhereTheyAreSet) {
    struct Case {
        const char* text;
        TemplateValues values;
        const char* filled;
    };
    const Case cases[] = {
        // Values are page text already: every way of naming a part puts it in as it is.
        {"{{a}}|{{{a}}}|{{&a}}|{{ a }}", TemplateValues().text("a", "<b>&amp;"),
         "<b>&amp;|<b>&amp;|<b>&amp;|<b>&amp;"},
        // A value that looks like a part is never read for parts.
        {"<t>{{a}}</t>{{b}}", TemplateValues().text("a", "{{b}} {{#b}}x{{/b}}").text("b", "B"),
         "<t>{{b}} {{#b}}x{{/b}}</t>B"},
        {"[{{#a}}set{{/a}}{{^a}}unset{{/a}}]", TemplateValues().text("a", "x"), "[set]"},
        {"[{{#a}}set{{/a}}{{^a}}unset{{/a}}]", TemplateValues().text("a", ""), "[unset]"},
        {"[{{#a}}set{{/a}}{{^a}}unset{{/a}}]", TemplateValues().flag("a", true), "[set]"},
        {"[{{#a}}set{{/a}}{{^a}}unset{{/a}}]", TemplateValues().flag("a", false), "[unset]"},
        {"[{{#a}}set{{/a}}{{^a}}unset{{/a}}]", TemplateValues(), "[unset]"},
        // A section on a value still reaches the other parts.
        {"{{#a}}{{a}}+{{b}}{{/a}}", TemplateValues().text("a", "A").text("b", "B"), "A+B"},
        // Lists repeat for each item, which has parts of its own and reaches the others'.
        {"{{#items}}{{b}}{{name}}{{^last}}, {{/last}}{{/items}}",
         TemplateValues().text("b", "-").list("items", items({"x", "y<z>"})), "-x, -y<z>"},
        {"{{#items}}{{name}}{{/items}}{{^items}}none{{/items}}", TemplateValues().list("items", {}),
         "none"},
        // Comments and other delimiters; an opening brace pair nothing closes is text.
        {"{{! for the author }}{{=<% %>=}}<%a%> {{a}}", TemplateValues().text("a", "A"), "A {{a}}"},
        {"{{a}} and {{ unclosed", TemplateValues().text("a", "A"), "A and {{ unclosed"},
        {"line\r\n{{a}}\n", TemplateValues().text("a", "A"), "line\r\nA\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ThemeTemplate(c.text, kParts, "t.html").fill(c.values), c.filled);
    }
    // A value for a part the template does not have is the program's mistake.
    EXPECT_THROW(ThemeTemplate("{{a}}", kParts, "t.html").fill(TemplateValues().text("c", "")),
                 std::logic_error);
}

TEST(ThemeTemplate, RefusesWhatItCannotFillNamingItsFile) {
    struct Case {
        const char* text;
        const char* told;
    };
    const Case cases[] = {
        {"{{c}}", "{{c}}"},
        {"{{#c}}x{{/c}}", "{{c}}"},
        {"{{^c}}x{{/c}}", "{{c}}"},
        // An item's part outside its list, or in a list that has no such part.
        {"{{name}}", "{{name}}"},
        {"{{^items}}{{name}}{{/items}}", "{{name}}"},
        {"{{#a}}{{last}}{{/a}}", "{{last}}"},
        {"{{.}}", "{{.}}"},
        {"{{items.name}}", "{{items.name}}"},
        {"{{>a}}", "{{>a}}"},
        {"{{#a}}open", "Unclosed section"},
        {"{{/a}}", "Unopened section"},
        {"{{{a}}", "Unclosed"},
        {"{{=<% %>=}}<%a", "Unclosed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ThemeTemplate(c.text, kParts, "themes/mine/t.html");
            ADD_FAILURE() << "taken";
        } catch (const RunError& error) {
            EXPECT_EQ(error.file(), "themes/mine/t.html");
            EXPECT_THAT(error.what(), HasSubstr(c.told));
        }
    }
}

// Each template is checked against its own parts when the theme loads: a part of another
// template, or none at all, is refused naming the file, before any page is written.
TEST(WebTemplates, ATemplateNamingAPartItsKindHasNotIsRefusedNamingIt) {
    struct Case {
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"album.html", "<figure>{{caption}}</figure>\n"},
        {"thumbnail.html", "<img src=\"{{cover}}\">\n"},
        {"crumbs.html", "<li>{{title}}</li>\n"},
        {"details.html", "{{#details}}{{href}}{{/details}}\n"},
        {"button.html", "{{>thumbnail}}"},
        {"scripts.html", "<script>{{viewer.js}}</script>\n"},
        {"picture.html", "{{#clip}}<video>\n"},
        {"contents.html", "{{content}}"},
    };
    const std::string data = test::shippedDataFolder().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        test::writeFile(dir.path() / "mine" / c.file, c.text);
        try {
            loadWebTheme(dir.str("mine"), data);
            ADD_FAILURE() << "taken";
        } catch (const RunError& error) {
            EXPECT_EQ(error.file(), (dir.path() / "mine" / c.file).string());
        }
    }
}

// A template goes into every page, so it is read as the theme's other files are: a link out
// of the theme's folder is refused, whatever it points at; one inside it is followed.
TEST(WebTemplates, ATemplateThatLinksOutOfItsFolderIsRefused) {
    struct Case {
        const char* file;
        fs::path target;
        bool read;
    };
    test::TempDir dir;
    test::writeFile(dir.path() / "private.html", "<p>{{title}}</p>\n");
    const Case cases[] = {
        {"album.html", dir.path() / "private.html", false},
        {"thumbnail.html", "../private.html", false},
        {"about.html", "/proc/self/environ", false},
        {"album.html", "shared/card.html", true},
    };
    const std::string data = test::shippedDataFolder().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path theme = dir.path() / "theme";
        fs::remove_all(theme);
        test::writeFile(theme / "shared" / "card.html", "<p>{{title}}</p>\n");
        fs::create_symlink(c.target, theme / c.file);
        try {
            const WebTheme loaded = loadWebTheme(theme.string(), data);
            EXPECT_TRUE(c.read) << "a link out of the theme was read";
            EXPECT_EQ(loaded.templates.at(WebTemplate::Album).text(), "<p>{{title}}</p>\n");
        } catch (const RunError& error) {
            EXPECT_FALSE(c.read) << error.what();
            EXPECT_EQ(error.file(), (theme / c.file).string());
            EXPECT_THAT(error.what(), HasSubstr("leads outside the folder"));
        }
    }
}

// Templates a theme leaves out come from the classic theme, file by file.
TEST(WebTemplates, MissingTemplatesComeFromTheClassicTheme) {
    test::TempDir dir;
    const std::string data = test::shippedDataFolder().string();
    test::writeFile(dir.path() / "mine" / "album.html", "<p>{{title}}</p>\n");
    const WebTheme& classic = test::testTheme("classic");
    const WebTheme mine = loadWebTheme(dir.str("mine"), data);
    const WebTheme& dark = test::testTheme("dark");
    ASSERT_EQ(classic.templates.size(), webTemplateFiles().size());
    for (const WebTemplateFile& file : webTemplateFiles()) {
        SCOPED_TRACE(file.file);
        const std::string& shipped = classic.templates.at(file.kind).text();
        EXPECT_EQ(shipped, test::readFile(fs::path(data) / "themes" / "classic" / file.file));
        EXPECT_EQ(dark.templates.at(file.kind).text(), shipped);
        EXPECT_EQ(mine.templates.at(file.kind).text(),
                  file.kind == WebTemplate::Album ? "<p>{{title}}</p>\n" : shipped);
    }
}

} // namespace
} // namespace vistrel
