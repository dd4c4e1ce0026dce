/*
 * Each test runs the whole tool on numbered test pictures through RunFixture and compares what
 * lands in the site folder with fixed text. It checks the numbered gallery pages, the contents
 * page test0.htm and the project file test.pdx. The small helpers here turn a picture number into
 * the copy's name and pass it to the shared page fixtures, so expected pages are assembled line by
 * line. Two per page is the default layout. GridPagesTest repeats one check over six- and
 * twelve-per-page cases, and separate tests cover scale, page numbers past nine, settings that
 * reach every page, encoded names and typed captions.
 */
#include "page_fixtures.h"
#include "run_fixture.h"

#include <algorithm>

namespace vistrel {
namespace {

using namespace test;

// test0001.jpg ... as a new run names them.
std::string copyName(int number) {
    // %04d pads to four digits, so 7 gives "test0007.jpg"; numbers above 9999 just grow longer and
    // still fit the 32 bytes.
    char name[32];
    std::snprintf(name, sizeof name, "test%04d.jpg", number);
    return name;
}

// The picture line and caption line one picture takes on a two-per-page page, with the copy's name
// as link, source and text. The default 505 x 379 box is the one the unscaled first test shows.
std::vector<std::string> twoPicture(int number, const std::string& width = "505",
                                    const std::string& height = "379") {
    const std::string name = copyName(number);
    return {pictureLine(name, name, width, height, name), captionLine(name, name)};
}

// Grid cells take their box as arguments because the six and twelve layouts draw different sizes
// (W6/H6 and W12/H12 below).
std::string cell(int number, const std::string& width, const std::string& height) {
    const std::string name = copyName(number);
    return pictureCell(name, name, width, height, name);
}

// Both name arguments are the same copy name, as in cell().
std::string sixCaption(int number) {
    return sixCaptionCell(copyName(number), copyName(number));
}

std::string twelveCaption(int number) {
    return twelveCaptionCell(copyName(number), copyName(number));
}

// RunFixture supplies addPictures, run, site, siteHas, m_settings, m_host and m_dir; the fixture
// adds nothing of its own.
class GalleryPagesTest : public RunFixture {};

// The page is spelled out in full rather than assembled from the fixture helpers. Even a single
// page links back to test0.htm and forward to test2.htm, which the last check shows is never
// written.
TEST_F(GalleryPagesTest, OnePictureAtTwoPerPageWholeFiles) {
    addPictures(1);
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(site("test1.htm"),
              crlf({
                  "<html>",
                  "<head>",
                  "<meta name=\"GENERATOR content Tolvarine Solutions Vistrel\">",
                  "</head>",
                  "<body background=\"Image2.jpg\">",
                  "<FONT COLOR=\"#000000\">",
                  "<p align=\"center\"><big><big><strong>Enter Title for Web Pages "
                  "Here</strong></big></big></p>",
                  "<p align=\"center\">",
                  "</p>",
                  "<p align=\"center\"><a href=test0.htm>",
                  "<img src=\"p2hprev.gif\"width=\"35\"height=\"35\"><a href=test0.htm>",
                  "<a href=\"test0.htm\">",
                  "<img src=\"homebutt.gif\"width=\"70\"height=\"35\"><a href=test0.htm>",
                  "<a href=test2.htm>",
                  "<img src=\"p2hnext.gif\"width=\"35\"height=\"35\"><a href=test2.htm></p>",
                  "<p align=\"center\"></a><a href=\"test0001.jpg\" target=\"_blank\" ><img "
                  "src=test0001.jpg width=\"505\" height=\"379\"<p alt=\"test0001.jpg\"></p>",
                  "<p align=\"center\"><a href=\"test0001.jpg\" target=\"_blank\"><strong><FONT "
                  "COLOR=\"#000000\"> test0001.jpg </strong></p>",
                  "              <p strong></p>",
                  "              <p</body>",
                  "              <p</html>",
              }));
    // The contents page gets its one entry but no closing lines.
    EXPECT_EQ(site("test0.htm"), crlf(join({tocHead(),
                                            {"<p align=\"center\"><a href=test1.htm > <FONT "
                                             "COLOR=\"#000000\">test0001.jpg </p>"}})));
    // One CRLF-ended line per picture. It holds the number, the copy's name, the source and site
    // folders, the "2" per page, the prefix, the title, the name again, "image2.jpg" and the
    // copy's path in the site folder.
    EXPECT_EQ(site("test.pdx"), "1,\"test0001.jpg\",\"" + m_dir.str("src") + "\",\"" +
                                    m_dir.str("site") +
                                    "\",0,0,\"2\",\"test\",\"Enter Title for Web Pages "
                                    "Here\",\"test0001.jpg\",\"image2.jpg\",0,\"" +
                                    m_dir.str("site") + "/test0001.jpg\"\r\n");
    EXPECT_FALSE(siteHas("test2.htm"));
}

// Three pictures at two per page give page 1 with pictures 1 and 2 and page 2 with picture 3.
TEST_F(GalleryPagesTest, ThreePicturesAtTwoPerPage) {
    addPictures(3);
    run();
    EXPECT_EQ(site("test1.htm"),
              crlf(join({galleryHead(1), twoPicture(1), twoPicture(2), galleryEnd()})));
    EXPECT_EQ(site("test2.htm"), crlf(join({galleryHead(2), twoPicture(3), galleryEnd()})));
    EXPECT_FALSE(siteHas("test3.htm"));
    // Two per page ends at the top of the page loop: no closing lines.
    EXPECT_EQ(site("test0.htm"),
              crlf(join({tocHead(),
                         {tocEntry("test1.htm", copyName(1)), tocEntry("test1.htm", copyName(2)),
                          tocEntry("test2.htm", copyName(3))}})));
}

// pageBodies holds one entry per expected page: the lines between galleryHead and galleryEnd.
// pageEndOnLast says whether the last page still ends with galleryEnd, and tocClosed whether
// test0.htm ends with tocEnd.
struct GridCase {
    const char* name;
    const char* perPage;
    int pictures;
    std::vector<std::vector<std::string>> pageBodies;
    bool pageEndOnLast;
    bool tocClosed;
};

class GridPagesTest : public GalleryPagesTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridPagesTest, PagesMatchTheLayout) {
    const GridCase& c = GetParam();
    addPictures(c.pictures);
    m_settings.setPicturesPerPage(pageLayoutFromText(c.perPage));
    ASSERT_EQ(run(), RunOutcome::Finished);
    const int pages = static_cast<int>(c.pageBodies.size());
    for (int page = 1; page <= pages; ++page) {
        const bool last = page == pages;
        // Every page but the last always has the closing lines; the last has them only when
        // pageEndOnLast is set.
        const auto expected =
            join({galleryHead(page), c.pageBodies[static_cast<std::size_t>(page - 1)],
                  (!last || c.pageEndOnLast) ? galleryEnd() : std::vector<std::string>{}});
        EXPECT_EQ(site("test" + std::to_string(page) + ".htm"), crlf(expected))
            << c.name << " page " << page;
    }
    // The page after the last must not exist, so no empty page is written.
    EXPECT_FALSE(siteHas("test" + std::to_string(pages + 1) + ".htm")) << c.name;
    const std::string toc = site("test0.htm");
    const std::string closing = crlf(tocEnd());
    // The size check comes first so that compare never starts before the beginning of a contents
    // page shorter than the closing lines.
    EXPECT_EQ(toc.size() >= closing.size() &&
                  toc.compare(toc.size() - closing.size(), closing.size(), closing) == 0,
              c.tocClosed)
        << c.name;
}

// Box sizes of the six and twelve layouts at scale 1.
const std::string W6 = "367", H6 = "275", W12 = "250", H12 = "188";

// Four full rows of three: pictures 1 to 12 with their caption rows.
std::vector<std::string> fullTwelvePage() {
    // Only the first row opens with "<tr>". Each later row follows the previous "</tr>" directly,
    // and both its picture cells and its caption cells end with "</tr>".
    std::vector<std::string> lines = {kTableStart, "<tr>"};
    // first takes 1, 4, 7 and 10, so each row holds three pictures.
    for (int first = 1; first <= 12; first += 3) {
        for (int i = first; i < first + 3; ++i) {
            lines.push_back(cell(i, W12, H12));
        }
        lines.push_back("</tr>");
        for (int i = first; i < first + 3; ++i) {
            lines.push_back(twelveCaption(i));
        }
        lines.push_back("</tr>");
    }
    return lines;
}

// six_1 and six_7 leave a single picture on the last page and expect no closing lines, while
// twelve_13 expects them. six_6 fills its page exactly and is the only case whose contents page is
// not closed. The lambda turns each case's name into the test name, so names must stay unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GridPagesTest,
    ::testing::Values(
        GridCase{"six_1",
                 "6",
                 1,
                 {{kTableStart, "<tr>", cell(1, W6, H6), "</tr>", sixCaption(1), "</tr>"}},
                 false,
                 true},
        GridCase{"six_5",
                 "6",
                 5,
                 {{kTableStart, "<tr>", cell(1, W6, H6), cell(2, W6, H6), "</tr>", sixCaption(1),
                   sixCaption(2), "</tr>", cell(3, W6, H6), cell(4, W6, H6), "</tr>", sixCaption(3),
                   sixCaption(4), "</tr>", cell(5, W6, H6), "</tr>", sixCaption(5), "</tr>"}},
                 true,
                 true},
        GridCase{"six_6",
                 "6",
                 6,
                 {{kTableStart,   "<tr>",  cell(1, W6, H6), cell(2, W6, H6), "</tr>", sixCaption(1),
                   sixCaption(2), "</tr>", cell(3, W6, H6), cell(4, W6, H6), "</tr>", sixCaption(3),
                   sixCaption(4), "</tr>", cell(5, W6, H6), cell(6, W6, H6), "</tr>", sixCaption(5),
                   sixCaption(6), "</tr>"}},
                 true,
                 false},
        GridCase{"six_7",
                 "6",
                 7,
                 {{kTableStart,   "<tr>",  cell(1, W6, H6), cell(2, W6, H6), "</tr>", sixCaption(1),
                   sixCaption(2), "</tr>", cell(3, W6, H6), cell(4, W6, H6), "</tr>", sixCaption(3),
                   sixCaption(4), "</tr>", cell(5, W6, H6), cell(6, W6, H6), "</tr>", sixCaption(5),
                   sixCaption(6), "</tr>"},
                  {kTableStart, "<tr>", cell(7, W6, H6), "</tr>", sixCaption(7), "</tr>"}},
                 false,
                 true},
        GridCase{"twelve_13",
                 "12",
                 13,
                 {fullTwelvePage(),
                  {kTableStart, "<tr>", cell(13, W12, H12), "</tr>", twelveCaption(13), "</tr>"}},
                 true,
                 true},
        GridCase{"twelve_14",
                 "12",
                 14,
                 {fullTwelvePage(),
                  {kTableStart, "<tr>", cell(13, W12, H12), cell(14, W12, H12), "</tr>",
                   twelveCaption(13), twelveCaption(14), "</tr>"}},
                 true,
                 true}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

// Seven pictures at six per page put 1 to 6 on test1.htm and 7 on test2.htm; here the contents
// page ends with tocEnd.
TEST_F(GalleryPagesTest, GridTocEntriesLinkToThePageOfEachPicture) {
    addPictures(7);
    m_settings.setPicturesPerPage(PageLayout::Six);
    run();
    std::vector<std::string> entries;
    for (int i = 1; i <= 7; ++i) {
        entries.push_back(tocEntry(i <= 6 ? "test1.htm" : "test2.htm", copyName(i)));
    }
    EXPECT_EQ(site("test0.htm"), crlf(join({tocHead(), entries, tocEnd()})));
}

TEST_F(GalleryPagesTest, ScaleChangesEveryLayoutsBox) {
    struct Case {
        const char* perPage;
        const char* scale;
        std::string expectedCell;
    };
    // Each box is the scale-1 box times the scale, with halves going to the even neighbour: 505 x
    // 0.5 = 252.5 gives 252, 379 x 0.5 = 189.5 gives 190, and 367 x 1.5 = 550.5 gives 550.
    const Case cases[] = {
        {"2", "0.5", pictureLine(copyName(1), copyName(1), "252", "190", copyName(1))},
        {"2", "1.5", pictureLine(copyName(1), copyName(1), "758", "568", copyName(1))},
        {"6", "1.5", cell(1, "550", "412")},
        {"12", "1.5", cell(1, "375", "282")},
    };
    addPictures(1);
    for (const auto& c : cases) {
        m_settings.setPicturesPerPage(pageLayoutFromText(c.perPage));
        m_settings.setScale(parseScale(c.scale));
        // Each case runs again into the same site, and any question the host is asked is answered
        // yes.
        m_host.answer = [](const Question&) { return true; };
        run();
        // The trailing CRLF makes the cell end a line rather than match a prefix of a longer line.
        EXPECT_NE(site("test1.htm").find(c.expectedCell + "\r\n"), std::string::npos)
            << c.perPage << " at " << c.scale;
    }
}

// 21 pictures at two per page make 11 pages: page 10 holds 19 and 20, and page 11 holds only 21.
TEST_F(GalleryPagesTest, TenAndMorePagesAreNumberedWithoutZeros) {
    addPictures(21);
    run();
    EXPECT_EQ(site("test10.htm"),
              crlf(join({galleryHead(10), twoPicture(19), twoPicture(20), galleryEnd()})));
    EXPECT_EQ(site("test11.htm"), crlf(join({galleryHead(11), twoPicture(21), galleryEnd()})));
    EXPECT_TRUE(siteHas("test9.htm"));
    EXPECT_FALSE(siteHas("test12.htm"));
    const std::string project = site("test.pdx");
    // One CRLF-ended project line per picture; the 21st starts with its number.
    EXPECT_EQ(std::count(project.begin(), project.end(), '\n'), 21);
    EXPECT_NE(project.find("\r\n21,\"test0021.jpg\","), std::string::npos);
}

TEST_F(GalleryPagesTest, TitleColourAndPrefixReachEveryPage) {
    addPictures(1);
    m_settings.setFilePrefix("trip");
    m_settings.setPageTitle("Rome & <Florence>");
    // The colour is expected in the pages as "FF0000".
    m_settings.setTextColor(0x0000FF); // red
    run();
    const std::string name = "trip0001.jpg";
    EXPECT_EQ(
        site("trip1.htm"),
        crlf(join({galleryHead(1, "trip", "Rome & <Florence>", "FF0000"),
                   {pictureLine(name, name, "505", "379", name), captionLine(name, name, "FF0000")},
                   galleryEnd()})));
    EXPECT_EQ(site("trip0.htm"), crlf(join({tocHead("Rome & <Florence>", "FF0000"),
                                            {tocEntry("trip1.htm", name, "FF0000")}})));
}

// Names from the disk reach attributes percent-encoded and page text escaped, whatever
// they hold; typed captions stay the author's own markup.
TEST_F(GalleryPagesTest, KeptNamesAndPrefixAreEncodedInEveryLine) {
    // One name holds spaces and the other quotes and markup characters; the second argument gives
    // each file different content.
    writePicture(m_dir.path() / "src" / "Forest at dusk.jpg", "1");
    writePicture(m_dir.path() / "src" / "x\"><script>alert(1)<!--.jpg", "2");
    // With names kept, copies are not renamed to test0001.jpg and so on, so the disk names reach
    // the pages.
    m_settings.setKeepNames(Choice::On);
    m_settings.setFilePrefix("my gallery");
    ASSERT_EQ(run(), RunOutcome::Finished);
    // Each name has two expected forms: percent-encoded where it is an attribute value,
    // HTML-escaped where it is page text.
    const std::string forest = "Forest%20at%20dusk.jpg";
    const std::string forestText = "Forest at dusk.jpg";
    const std::string hostile = "x%22%3E%3Cscript%3Ealert%281%29%3C%21--.jpg";
    const std::string hostileText = "x&quot;&gt;&lt;script&gt;alert(1)&lt;!--.jpg";
    std::vector<std::string> head = galleryHead(1, "my gallery");
    for (std::size_t line = 9; line < head.size(); ++line) {
        for (std::size_t at; (at = head[line].find("my gallery")) != std::string::npos;) {
            head[line].replace(at, 10, "my%20gallery");
        }
    }
    EXPECT_EQ(site("my gallery1.htm"),
              crlf(join({head,
                         {pictureLine(forest, forest, "505", "379", forestText),
                          captionLine(forest, forestText),
                          pictureLine(hostile, hostile, "505", "379", hostileText),
                          captionLine(hostile, hostileText)},
                         galleryEnd()})));
    // Contents links use the encoded page name and show the escaped names under the default title.
    EXPECT_EQ(site("my gallery0.htm"), crlf(join({tocHead(),
                                                  {tocEntry("my%20gallery1.htm", forestText),
                                                   tocEntry("my%20gallery1.htm", hostileText)}})));
}

TEST_F(GalleryPagesTest, TypedCaptionsStayTheAuthorsMarkup) {
    addPictures(1);
    m_settings.setManualCaptions(Choice::On);
    // The prompt's answer becomes the caption and is expected unescaped.
    m_host.promptAnswers = {"<em>Dawn</em> &amp; mist"};
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_NE(site("test1.htm").find(captionLine("test0001.jpg", "<em>Dawn</em> &amp; mist")),
              std::string::npos);
}

} // namespace
} // namespace vistrel
