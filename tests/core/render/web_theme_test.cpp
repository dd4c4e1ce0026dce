/*
 * Checks how themes load and fill. fillTemplate puts values into named parts in one pass and
 * refuses unknown parts. loadWebTheme takes a shipped name or a folder, fills gaps from the
 * classic theme, and strips the style sheet's comments and line breaks. Every failure is a
 * RunError carrying the offending file's path, and a link leading out of a theme folder counts as
 * one.
 */
#include "common/run_error.h"
#include "render/web/web_page_writer.h"
#include "render/web/web_theme.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace vistrel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(WebTheme, TemplatesAreFilledInOnePass) {
    const std::map<std::string, std::string> values = {{"title", "{{content}} &amp; more"},
                                                       {"content", "body"}};
    // A value that looks like a part (a caption, a title) is page text, never filled in.
    EXPECT_EQ(fillTemplate("<t>{{title}}</t>{{content}}", values, "page.html"),
              "<t>{{content}} &amp; more</t>body");
    // An opening brace pair that nothing closes is plain text, so a template without parts comes
    // back unchanged.
    EXPECT_EQ(fillTemplate("no parts {{ unclosed", values, "page.html"), "no parts {{ unclosed");
    try {
        // {{title}} is known but {{sidebar}} is not, so the error must name that part and the path
        // exactly as passed.
        fillTemplate("{{title}}{{sidebar}}", values, "mine/page.html");
        FAIL() << "an unknown part was filled in";
    } catch (const RunError& error) {
        EXPECT_EQ(error.file(), "mine/page.html");
        EXPECT_THAT(error.what(), HasSubstr("{{sidebar}}"));
    }
}

TEST(WebTheme, ShippedThemesLoadAndClassicComesFirst) {
    const std::string data = test::shippedDataFolder().string();
    const std::vector<std::string> names = shippedThemes(data);
    ASSERT_GE(names.size(), 2U);
    EXPECT_EQ(names.front(), "classic");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const WebTheme theme = loadWebTheme(name, data);
        EXPECT_EQ(theme.name, name);
        // Each shipped page template must hold {{content}}, and each viewer script must mention
        // vistrelAlbum, the global that webAlbumScript assigns.
        EXPECT_THAT(theme.pageTemplate, HasSubstr("{{content}}"));
        EXPECT_THAT(theme.viewerScript, HasSubstr("vistrelAlbum"));
        // The style sheet goes into every page without its comments and line breaks.
        EXPECT_THAT(theme.style, Not(HasSubstr("/*")));
        EXPECT_THAT(theme.style, Not(HasSubstr("\n")));
        EXPECT_THAT(theme.style, HasSubstr(".lv"));
    }
    // Dark is dark whatever the visitor's system asks; modern follows it. Neither shows a
    // background picture.
    const WebTheme dark = loadWebTheme("dark", data);
    EXPECT_THAT(dark.style, Not(HasSubstr("var(--background)")));
    EXPECT_THAT(dark.style, Not(HasSubstr("prefers-color-scheme")));
    const WebTheme modern = loadWebTheme("modern", data);
    EXPECT_THAT(modern.style, Not(HasSubstr("var(--background)")));
    EXPECT_THAT(modern.style, HasSubstr("prefers-color-scheme:dark"));
}

// A theme of one's own may hold only what it changes; the rest comes from the classic theme.
TEST(WebTheme, AFolderOfOnesOwnTakesWhatItLacksFromClassic) {
    test::TempDir dir;
    const std::string data = test::shippedDataFolder().string();
    // Loading strips the comment and the newlines, leaving body{color:red}, while the page
    // template falls back to classic's.
    test::writeFile(dir.path() / "mine" / "style.css", "/* mine */\nbody{color:red}\n");
    const WebTheme mine = loadWebTheme(dir.str("mine"), data);
    EXPECT_EQ(mine.name, "mine");
    EXPECT_EQ(mine.style, "body{color:red}");
    EXPECT_EQ(mine.pageTemplate, loadWebTheme("classic", data).pageTemplate);

    WebPageInfo info;
    info.theme = &mine;
    info.words = &test::testWords();
    info.pageCount = 1;
    info.prefix = "t";
    // An empty album on page 0 still renders, with the style sheet written inline just before
    // </style>.
    const std::string page = webAlbumPage(info, {}, 0);
    EXPECT_THAT(page, HasSubstr("body{color:red}</style>"));
}

TEST(WebTheme, AThemeThatCannotBeReadIsRefusedNamingIt) {
    test::TempDir dir;
    const std::string data = test::shippedDataFolder().string();
    test::writeFile(dir.path() / "odd" / "page.html", "<p>{{content}}{{weather}}</p>");
    // 2 << 20 is 2097152 bytes of style sheet, which loading must refuse by naming that file.
    test::writeFile(dir.path() / "big" / "style.css", std::string(2 << 20, 'x'));
    struct Case {
        std::string theme;
        std::string file;
    };
    // A bare name is looked up under data/themes, and its error names that path. ../classic is
    // reported as given. odd fails on its unknown {{weather}} part.
    const Case cases[] = {
        {"nosuch", data + "/themes/nosuch"},        {"../classic", "../classic"},
        {dir.str("absent"), dir.str("absent")},     {dir.str("odd"), dir.str("odd/page.html")},
        {dir.str("big"), dir.str("big/style.css")},
    };
    for (const Case& c : cases) {
        try {
            loadWebTheme(c.theme, data);
            ADD_FAILURE() << c.theme << " was taken as a theme";
        } catch (const RunError& error) {
            EXPECT_EQ(error.file(), c.file) << c.theme;
        }
    }
}

// A theme's files are read as the pictures' folder is: a link that leads out of the theme's
// folder is refused, whatever it points at; one inside it is followed.
TEST(WebTheme, ALinkOutOfTheThemesFolderIsNeverRead) {
    test::TempDir dir;
    const std::string data = test::shippedDataFolder().string();
    test::writeFile(dir.path() / "private.txt", "SECRET=1");
    struct Case {
        const char* file;
        fs::path target;
        bool read;
    };
    const Case cases[] = {
        {"style.css", dir.path() / "private.txt", false},
        {"navigation.js", "/proc/self/environ", false},
        {"viewer.js", "../private.txt", false},
        {"details.js", "shared/details.js", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path theme = dir.path() / "theme";
        // Each case rebuilds the theme folder, so no link from an earlier case lingers.
        fs::remove_all(theme);
        test::writeFile(theme / "shared" / "details.js", "/* mine */");
        // A relative target resolves from the link's folder: ../private.txt lands outside the
        // theme, while shared/details.js stays inside it.
        fs::create_symlink(c.target, theme / c.file);
        try {
            const WebTheme loaded = loadWebTheme(theme.string(), data);
            EXPECT_TRUE(c.read) << "a link out of the theme was read";
            // Only the followed link gets here, and details.js then holds the shared file's text.
            EXPECT_EQ(loaded.detailsScript, "/* mine */");
        } catch (const RunError& error) {
            EXPECT_FALSE(c.read) << error.what();
            EXPECT_EQ(error.file(), (theme / c.file).string());
            EXPECT_THAT(error.what(), HasSubstr("leads outside the folder"));
        }
    }
}

} // namespace
} // namespace vistrel
