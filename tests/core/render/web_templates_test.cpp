#include "common/run_error.h"
#include "render/web/web_page_writer.h"
#include "render/web/web_picture_page.h"
#include "render/web/web_theme.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace vistrel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// An album of three: a picture with details, its original and a link of its own; a clip; a
// plain picture.
std::vector<WebPicture> sampleAlbum() {
    std::vector<WebPicture> album(3);
    for (std::size_t i = 0; i < album.size(); ++i) {
        WebPicture& p = album[i];
        const std::string n = std::to_string(i + 1);
        p.thumb = "thumbs/p" + n + ".webp";
        p.thumb2x = "thumbs2x/p" + n + ".webp";
        p.thumbFileWidth = 250;
        p.thumb2xFileWidth = 500;
        p.width = 250;
        p.height = 188;
        p.display = "web/p " + n + ".jpg";
        p.displayWidth = 1600;
        p.displayHeight = 1200;
        p.narrowerDisplays = {{"web/p " + n + "-800.jpg", 800}};
        p.captionHtml = "<em>Bay</em> " + n;
        p.altText = "Bay " + n;
        p.name = "p " + n + ".jpg";
        p.page = "p " + n + ".jpg.htm";
    }
    album[0].details = {{"Camera", "EOS <R6>"}, {"ISO", "400"}};
    album[0].original = "p 1.jpg";
    album[0].link = "notes & more.htm";
    album[1].clip = "web/p 2.mp4";
    album[1].clipSeconds = 7;
    return album;
}

// The pages of an album inside a gallery of albums, with everything a page can show: the
// trail, the description, album cards (one without a cover), the viewer with details, and
// the sharing tags. In page order: the album's page, the pictures' pages.
std::vector<std::string> samplePages(const WebTheme& theme) {
    WebPageInfo info;
    info.titleHtml = "Coast <b>walk</b>";
    info.prefix = "walk ";
    info.layout = PageLayout::Two;
    info.pageCount = 1;
    info.theme = &theme;
    info.words = &test::testWords();
    info.details = true;
    info.albumScript = "walk album.js";
    info.sharing = {"https://example.org/g/", "Day two", "walk 1.htm", "web/p 1.jpg"};
    const auto link = [](const char* title, const char* href, int count) {
        AlbumLink album;
        album.titleHtml = title;
        album.href = href;
        album.pictureCount = count;
        return album;
    };
    info.albums.crumbs = {link("Top", "../walk 0.htm", 9), link("Day &amp; two", "", 3)};
    AlbumLink harbour = link("Harbour", "Harbour/walk 0.htm", 5);
    harbour.coverThumb = "Harbour/thumbs/c.webp";
    harbour.coverThumb2x = "Harbour/thumbs2x/c.webp";
    harbour.coverWidth = 250;
    harbour.coverHeight = 188;
    harbour.coverThumb2xWidth = 500;
    info.albums.subAlbums = {harbour, link("Empty <i>hall</i>", "Hall/walk 0.htm", 1)};
    info.albums.description = "A walk\nalong the <quay>";
    const std::vector<WebPicture> album = sampleAlbum();
    info.pageNumber = 1;
    std::vector<std::string> pages = {webAlbumPage(info, album, 0)};
    for (std::size_t i = 0; i < album.size(); ++i) {
        pages.push_back(webPicturePage(info, album, i));
    }
    return pages;
}

const char* const kPageNames[] = {"album", "picture 1", "picture 2", "picture 3"};

// The text with every mark taken out, and how many there were.
std::pair<std::string, int> withoutMarks(std::string text, const std::string& mark) {
    int count = 0;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.erase(at, mark.size());
        ++count;
    }
    return {text, count};
}

std::string classicTemplate(const char* file) {
    return test::readFile(test::shippedDataFolder() / "themes" / "classic" / file);
}

// A theme folder that holds one template only, the classic one with a mark ahead of it: the
// mark shows wherever the pages have that part, once each time, and the pages are the
// classic ones otherwise. So each template makes its part, all of it, and nothing else, and
// every other file comes from the classic theme.
TEST(WebTemplates, EachTemplateMakesItsOwnPartAndNothingElse) {
    struct Case {
        const char* file;
        std::vector<int> marks; // on each page of kPageNames
    };
    const Case cases[] = {
        {"page.html", {1, 1, 1, 1}},    {"contents.html", {1, 0, 0, 0}},
        {"picture.html", {0, 1, 1, 1}}, {"thumbnail.html", {3, 0, 0, 0}},
        {"album.html", {2, 0, 0, 0}},   {"button.html", {0, 3, 3, 3}},
        {"crumbs.html", {1, 1, 1, 1}},  {"about.html", {1, 1, 1, 1}},
        {"details.html", {0, 1, 0, 0}}, {"sharing.html", {1, 1, 1, 1}},
        {"scripts.html", {1, 1, 1, 1}},
    };
    std::vector<std::string> covered;
    for (const Case& c : cases) {
        covered.push_back(c.file);
    }
    for (const WebTemplateFile& file : webTemplateFiles()) {
        EXPECT_THAT(covered, ::testing::Contains(file.file)) << "a template without a case";
    }

    const std::string mark = "<!--mine-->";
    const std::vector<std::string> classic = samplePages(test::testTheme());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        test::writeFile(dir.path() / "mine" / c.file, mark + classicTemplate(c.file));
        const WebTheme mine = loadWebTheme(dir.str("mine"), test::shippedDataFolder().string());
        const std::vector<std::string> pages = samplePages(mine);
        ASSERT_EQ(pages.size(), classic.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const auto [unmarked, count] = withoutMarks(pages[i], mark);
            EXPECT_EQ(count, c.marks.at(i)) << kPageNames[i];
            EXPECT_EQ(unmarked, classic[i]) << kPageNames[i];
        }
    }
}

// A theme that changes a card, or a thumbnail, with markup of its own: the pages show it
// where the classic one was, with the same parts filled in, and the rest stays classic.
TEST(WebTemplates, AThemeChangesACardOrAThumbnailWithoutABuild) {
    struct Case {
        const char* file;
        const char* text;
        std::size_t page; // of kPageNames
        std::vector<std::string> shown;
        const char* replaced; // classic markup no longer there
    };
    const Case cases[] = {
        {"album.html",
         "<article class=\"card\"><a href=\"{{href}}\">{{title}}</a> "
         "{{count}}{{#cover}} <img src=\"{{cover}}\" width=\"{{width}}\">{{/cover}}</article>\n",
         0,
         {"<article class=\"card\"><a href=\"Harbour/walk%200.htm\">Harbour</a> 5 <img "
          "src=\"Harbour/thumbs/c.webp\" width=\"250\"></article>\n<article class=\"card\"><a "
          "href=\"Hall/walk%200.htm\">Empty <i>hall</i></a> 1</article>\n"},
         "<small>"},
        {"thumbnail.html",
         "<p><a href=\"{{href}}\"{{#number}} data-n=\"{{number}}\"{{/number}}>{{alt}}"
         "{{#clip}} ({{length}}){{/clip}}</a>{{#link}} <a href=\"{{link}}\">more</a>{{/link}}"
         "</p>\n",
         0,
         {"<p><a href=\"p%201.jpg.htm\" data-n=\"0\">Bay 1</a> <a "
          "href=\"notes%20%26%20more.htm\">more</a></p>\n<p><a href=\"p%202.jpg.htm\" "
          "data-n=\"1\">Bay 2 (0:07)</a></p>\n"},
         "<a class=\"pic"},
        {"picture.html",
         "<img src=\"{{display}}\" alt=\"{{alt}}\">{{details}}<a href=\"{{download}}\">"
         "{{#original}}original{{/original}}</a>\n",
         1,
         {"<img src=\"web/p%201.jpg\" alt=\"Bay 1\"><dl class=\"panel details\"><dt>Camera</dt>"
          "<dd>EOS &lt;R6&gt;</dd><dt>ISO</dt><dd>400</dd></dl>\n<a href=\"p%201.jpg\">original"
          "</a>\n"},
         "<figure class=\"panel shot\">"},
    };
    const std::vector<std::string> classic = samplePages(test::testTheme());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        test::writeFile(dir.path() / "mine" / c.file, c.text);
        const WebTheme mine = loadWebTheme(dir.str("mine"), test::shippedDataFolder().string());
        const std::vector<std::string> pages = samplePages(mine);
        for (const std::string& shown : c.shown) {
            EXPECT_THAT(pages.at(c.page), HasSubstr(shown));
        }
        EXPECT_THAT(pages.at(c.page), Not(HasSubstr(c.replaced)));
        EXPECT_THAT(classic.at(c.page), HasSubstr(c.replaced));
        // Only the pages that have the part differ.
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const bool hasPart = classic[i].find(c.replaced) != std::string::npos;
            EXPECT_EQ(pages[i] == classic[i], !hasPart) << kPageNames[i];
        }
    }
}

} // namespace
} // namespace vistrel
