// Opens a generated gallery in a real browser and checks what the browser makes of the
// markup, which is malformed by design: elements left open, attributes run together.

#include "batch_command.h"
#include "browser_support.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace vistrel {
namespace {

TEST(BrowserReading, GalleryPageReadsAsIntended) {
    const std::string browser = test::findBrowser();
    ASSERT_FALSE(browser.empty()) << "chromium is not installed (scripts/install-deps.sh)";

    test::TempDir dir;
    test::makeAppFolder(dir.path() / "app");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
        test::writePicture(dir.path() / "pics" / name, name);
    }
    std::ostringstream out;
    std::ostringstream err;
    BatchCommand command(dir.str("app"), out, err, false);
    for (const char* perPage : {"2", "6"}) {
        ASSERT_EQ(command.run({"generate", "--source", dir.str("pics"), "--dest",
                               dir.str(std::string("site") + perPage), "--per-page", perPage,
                               "--title", "Harbour <walk>", "--text-color", "FF0000"}),
                  0)
            << err.str();
    }

    const std::string two = test::dumpDom(browser, dir.path() / "site2" / "test2.htm",
                                          dir.path() / "profile", dir.path() / "two.html");
    ASSERT_FALSE(two.empty());
    // Each picture with its file and size; the caption runs on as the alt attribute.
    EXPECT_TRUE(std::regex_search(
        two,
        std::regex(R"(<img src="test0003\.jpg" width="505" height="379"[^>]*alt="test0003\.jpg")")))
        << two;
    EXPECT_TRUE(
        std::regex_search(two, std::regex(R"(<img src="test0004\.jpg" width="505" height="379")")));
    // Navigation to the previous page, the table of contents and the next page.
    EXPECT_TRUE(
        std::regex_search(two, std::regex(R"(<a href="test1\.htm">\s*<img src="p2hprev\.gif")")));
    EXPECT_TRUE(
        std::regex_search(two, std::regex(R"(<a href="test0\.htm">\s*<img src="homebutt\.gif")")));
    EXPECT_TRUE(
        std::regex_search(two, std::regex(R"(<a href="test3\.htm">\s*<img src="p2hnext\.gif")")));
    // The picture opens in a new window from its link; the background and colour hold.
    EXPECT_TRUE(
        std::regex_search(two, std::regex(R"(<a href="test0003\.jpg" target="_blank"\s*>)")));
    EXPECT_TRUE(std::regex_search(two, std::regex(R"(<body background="Image2\.jpg">)")));
    EXPECT_TRUE(std::regex_search(two, std::regex(R"(<font color="#FF0000">)")));

    const std::string six = test::dumpDom(browser, dir.path() / "site6" / "test1.htm",
                                          dir.path() / "profile", dir.path() / "six.html");
    // A table with picture cells and caption cells.
    const std::regex sixPicture(R"(<img src="test000\d\.jpg" width="367" height="275")");
    EXPECT_EQ(std::distance(std::sregex_iterator(six.begin(), six.end(), sixPicture),
                            std::sregex_iterator()),
              4);
    EXPECT_TRUE(
        std::regex_search(six, std::regex(R"(<table border="1" width="50" align="center">)")));
    EXPECT_TRUE(std::regex_search(six, std::regex(R"(<td width="30%">)")));

    const std::string toc = test::dumpDom(browser, dir.path() / "site2" / "test0.htm",
                                          dir.path() / "profile", dir.path() / "toc.html");
    EXPECT_TRUE(std::regex_search(toc, std::regex(R"(<body background="image2\.jpg">)")));
    EXPECT_TRUE(std::regex_search(toc, std::regex(R"(Harbour &lt;walk&gt;|Harbour <walk>)")));
    EXPECT_TRUE(std::regex_search(toc, std::regex(R"(<a href="test2\.htm">)")));
}

} // namespace
} // namespace vistrel
