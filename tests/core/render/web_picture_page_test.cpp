/*
 * Checks the picture page, the album script and the JSON string writer against generated albums.
 * album() numbers pictures from one and puts spaces in their names, display files and pages, so
 * every expected href shows percent encoding. Captions carry markup, while alt texts are plain.
 * navHref finds a navigation link by the alt text of its image, so hrefs can be compared without
 * matching whole pages.
 */
#include "render/web/web_picture_page.h"
#include "render/web/web_theme.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>

namespace vistrel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Index 0 becomes "p 1.jpg" with page "p 1.jpg.htm". The caption holds a tag and an entity, and
// the alt text is the same words as plain text.
WebPicture albumPicture(int i) {
    const std::string n = std::to_string(i + 1);
    WebPicture p;
    p.thumb = "thumbs/p" + n + ".jpg";
    p.width = 250;
    p.height = 188;
    p.display = "web/p " + n + ".jpg";
    p.displayWidth = 1600;
    p.displayHeight = 1200;
    p.captionHtml = "<em>Bay</em> &amp; boats " + n;
    p.altText = "Bay & boats " + n;
    p.name = "p " + n + ".jpg";
    p.page = "p " + n + ".jpg.htm";
    return p;
}

std::vector<WebPicture> album(int count) {
    std::vector<WebPicture> pictures;
    for (int i = 0; i < count; ++i) {
        pictures.push_back(albumPicture(i));
    }
    return pictures;
}

WebPageInfo albumInfo(PageLayout layout) {
    WebPageInfo page;
    page.titleHtml = "Coast <b>walk</b>";
    page.prefix = "walk ";
    page.layout = layout;
    page.pageCount = 3;
    page.background = "Image2.jpg";
    page.theme = &test::testTheme();
    page.words = &test::testWords();
    return page;
}

// The href of the navigation link whose image has this alt text; empty when there is none.
std::string navHref(const std::string& html, const std::string& label) {
    // Optional inline arrows may sit on either side of the label. The label enters the pattern as
    // it is, so it must hold no regex special characters. Group 1 captures the href.
    const std::string arrow = "(<svg[^>]*><path[^>]*></svg>)?";
    const std::regex link("<a class=\"go\" href=\"([^\"]*)\"[^>]*>" + arrow + label + arrow +
                          "</a>");
    std::smatch match;
    return std::regex_search(html, match, link) ? match[1].str() : "";
}

// Indexes 11 and 12 straddle the point where a page of twelve would break, yet both keep
// walk%200.htm as the up link. Index 0 has no previous link and index 29 has no next link.
TEST(WebPicturePage, StepsThroughTheWholeAlbumAndUpToItsPage) {
    struct Case {
        PageLayout layout;
        std::size_t index;
        const char* previous; // empty: none
        const char* next;
        const char* up;
        const char* where;
    };
    const Case cases[] = {
        {PageLayout::Twelve, 0, "", "p%202.jpg.htm", "walk%200.htm", "Picture 1 of 30"},
        {PageLayout::Twelve, 11, "p%2011.jpg.htm", "p%2013.jpg.htm", "walk%200.htm",
         "Picture 12 of 30"},
        {PageLayout::Twelve, 12, "p%2012.jpg.htm", "p%2014.jpg.htm", "walk%200.htm",
         "Picture 13 of 30"},
        {PageLayout::Twelve, 29, "p%2029.jpg.htm", "", "walk%200.htm", "Picture 30 of 30"},
        {PageLayout::Two, 5, "p%205.jpg.htm", "p%207.jpg.htm", "walk%200.htm", "Picture 6 of 30"},
        {PageLayout::Six, 6, "p%206.jpg.htm", "p%208.jpg.htm", "walk%200.htm", "Picture 7 of 30"},
    };
    const std::vector<WebPicture> pictures = album(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string html = webPicturePage(albumInfo(c.layout), pictures, c.index);
        EXPECT_EQ(navHref(html, "Previous picture"), c.previous);
        EXPECT_EQ(navHref(html, "Next picture"), c.next);
        // Every picture is on its album's one page.
        EXPECT_EQ(navHref(html, "Back to the album"), c.up);
        // The position counts from one: index 11 of 30 reads Picture 12 of 30.
        EXPECT_THAT(html, HasSubstr("<p class=\"sub\">" + std::string(c.where) + "</p>"));
        // The arrow keys follow rel links; a missing one leaves a gap in its place.
        EXPECT_EQ(html.find("rel=\"prev\"") != std::string::npos, *c.previous != '\0');
        EXPECT_EQ(html.find("rel=\"next\"") != std::string::npos, *c.next != '\0');
    }
}

// Without an original or a link, the download takes the display copy and the caption stands alone.
// With them, the download takes the encoded original under another label, and the link wraps the
// whole caption.
TEST(WebPicturePage, ShowsTheDisplayCopyWithItsWholeCaptionAndNoViewer) {
    struct Case {
        const char* original;
        const char* link;
        const char* download;
        const char* caption;
    };
    const Case cases[] = {
        {"", "", "<a href=\"web/p%201.jpg\" download>Download</a>",
         "<figcaption><em>Bay</em> &amp; boats 1</figcaption>"},
        {"p 1.jpg", "notes/a b.htm", "<a href=\"p%201.jpg\" download>Download original</a>",
         "<figcaption><a href=\"notes/a%20b.htm\"><em>Bay</em> &amp; boats 1</a></figcaption>"},
    };
    for (const Case& c : cases) {
        std::vector<WebPicture> pictures = album(2);
        pictures[0].original = c.original;
        pictures[0].link = c.link;
        const std::string html = webPicturePage(albumInfo(PageLayout::Two), pictures, 0);
        // rfind from position 0 returns 0 only when the page starts with this text.
        EXPECT_EQ(html.rfind("<!doctype html>\n<html lang=\"en\" dir=\"ltr\">", 0), 0U);
        EXPECT_THAT(html, HasSubstr("<img src=\"web/p%201.jpg\" width=\"1600\" height=\"1200\" "
                                    "alt=\"Bay &amp; boats 1\" fetchpriority=\"high\">"));
        EXPECT_THAT(html, HasSubstr(c.caption));
        EXPECT_THAT(html, HasSubstr(c.download));
        // The title is the escaped alt text, a separator, then the album title with its tags taken
        // out.
        EXPECT_THAT(html, HasSubstr("<title>Bay &amp; boats 1 \xE2\x80\x93 Coast walk</title>"));
        // Neither the album list nor thumbnail indexes appear, so this page carries no viewer.
        EXPECT_THAT(html, Not(HasSubstr("vistrelAlbum")));
        EXPECT_THAT(html, Not(HasSubstr("data-n=")));
    }
}

TEST(WebAlbumScript, ListsEveryPictureWithEncodedLinksAndPlainText) {
    std::vector<WebPicture> pictures = album(2);
    pictures[1].original = "p 2.jpg";
    pictures[1].altText.clear();
    pictures[1].captionHtml = "Caf&#xE9; <b>\"quoted\"</b> &lt;/script&gt;";
    const std::string script = webAlbumScript(pictures);
    // The list opens by assigning window.vistrelAlbum, with one object per line. Every entry but
    // the last ends with a comma, as the first entry's expected text shows.
    EXPECT_EQ(script.rfind("window.vistrelAlbum = [\n", 0), 0U);
    EXPECT_THAT(script,
                HasSubstr("{\"kind\":\"picture\",\"name\":\"p 1.jpg\",\"page\":\"p%201.jpg.htm\","
                          "\"src\":\"web/p%201.jpg\",\"w\":1600,\"h\":1200,\"original\":\"\","
                          "\"caption\":\"Bay & boats 1\",\"alt\":\"Bay & boats 1\"},\n"));
    // Read back from page text; a missing alt text is the picture's name made readable.
    EXPECT_THAT(script, HasSubstr("\"original\":\"p%202.jpg\",\"caption\":\"Caf\xC3\xA9 "
                                  "\\\"quoted\\\" \\u003c/script\\u003e\",\"alt\":\"P 2\"}\n"));
    EXPECT_EQ(script.substr(script.size() - 3), "];\n");
}

TEST(WebAlbumScript, JsonStringsAreSafeInsideAScript) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"a \"b\" \\c", "\"a \\\"b\\\" \\\\c\""},
        {"line\nnext\ttab", "\"line\\u000anext\\u0009tab\""},
        {"</script>", "\"\\u003c/script\\u003e\""},
        {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\xB7", "\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\xB7\""},
        {"bad \xFF byte \xC3", "\"bad \\ufffd byte \\ufffd\""},
        {"overlong \xC0\xAF", "\"overlong \\ufffd\\ufffd\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
        {"", "\"\""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(jsonString(text), expected) << text;
    }
}

} // namespace
} // namespace vistrel
