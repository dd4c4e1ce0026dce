#include "common/html_text.h"
#include "render/web/web_page_writer.h"
#include "render/web/web_theme.h"
#include "test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace vistrel {
namespace {

using Attributes = std::map<std::string, std::string>;

// Every start tag of that name in the markup (the script left out), with its attributes,
// in page order.
std::vector<Attributes> tagsNamed(const std::string& page, const std::string& name) {
    const std::string html = page.substr(0, page.find("<script>"));
    std::vector<Attributes> tags;
    const std::regex tagPattern("<" + name + "\\b([^>]*)>");
    const std::regex attributePattern(R"(([a-z-]+)(?:="([^"]*)\")?)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tagPattern);
         it != std::sregex_iterator(); ++it) {
        Attributes attributes;
        const std::string inside = (*it)[1];
        for (auto at = std::sregex_iterator(inside.begin(), inside.end(), attributePattern);
             at != std::sregex_iterator(); ++at) {
            attributes[(*at)[1]] = (*at)[2];
        }
        tags.push_back(attributes);
    }
    return tags;
}

std::vector<Attributes> pictureImages(const std::string& html) {
    std::vector<Attributes> images;
    for (const auto& image : tagsNamed(html, "img")) {
        if (image.at("src").find("thumbs/") == 0) {
            images.push_back(image);
        }
    }
    return images;
}

bool hasLink(const std::string& html, const std::string& href, const std::string& rel) {
    for (const auto& link : tagsNamed(html, "a")) {
        const auto found = link.find("rel");
        if (link.at("href") == href && (found == link.end() ? "" : found->second) == rel) {
            return true;
        }
    }
    return false;
}

WebPicture picture(int i) {
    const std::string n = std::to_string(i + 1);
    WebPicture p;
    p.thumb = "thumbs/IMG " + n + " #a.jpg";
    p.thumb2x = "thumbs/2x/IMG " + n + " #a.jpg";
    p.width = 200 + i;
    p.height = 150;
    p.display = "web/IMG " + n + ".jpg";
    p.name = "IMG " + n + ".jpg";
    // Every other picture has its original published and a link of its own.
    if (i % 2 == 0) {
        p.original = "originals/IMG " + n + ".jpg";
        p.link = "notes/" + n + " & more.htm";
    }
    p.captionHtml = "<em>Sea</em> " + n;
    p.altText = "Sea & \"sky\" <" + n + ">";
    return p;
}

std::vector<WebPicture> pictures(int count) {
    std::vector<WebPicture> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(picture(i));
    }
    return list;
}

WebPageInfo info(int pageNumber = 1, int pageCount = 1, PictureGrid grid = PictureGrid::Rows) {
    WebPageInfo page;
    page.titleHtml = "My <b>Trip</b> &amp; more";
    page.textColor = 0x0000FF;
    page.background = "Image 2.jpg";
    page.pageNumber = pageNumber;
    page.pageCount = pageCount;
    page.prefix = "my trip ";
    page.theme = &test::testTheme();
    page.grid = grid;
    page.rowHeight = 227;
    page.words = &test::testWords();
    return page;
}

AlbumLink albumLink(const char* titleHtml, const char* href) {
    AlbumLink link;
    link.titleHtml = titleHtml;
    link.href = href;
    link.pictureCount = 1;
    return link;
}

// An album two levels down: the gallery above it, the album itself last.
AlbumNavigation nestedAlbum() {
    AlbumNavigation navigation;
    navigation.crumbs = {albumLink("My <b>Trip</b> &amp; more", "../../my trip 0.htm"),
                         albumLink("Day two", "../my trip 0.htm"),
                         albumLink("Harbour &amp; boats", "")};
    navigation.subAlbums = {albumLink("Boats", "Boats/my trip 0.htm")};
    return navigation;
}

TEST(WebPageWriter, AlbumPagesAreCompleteHtml5Documents) {
    const std::string html = webAlbumPage(info(), pictures(2), 0);
    EXPECT_EQ(
        html.rfind(
            "<!doctype html>\n<html lang=\"en\" dir=\"ltr\">\n<head>\n<meta charset=\"utf-8\">", 0),
        0U);
    EXPECT_NE(html.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
              std::string::npos);
    EXPECT_NE(html.find("<title>My Trip &amp; more</title>"), std::string::npos);
    const auto description = tagsNamed(html, "meta").back();
    EXPECT_EQ(description.at("name"), "description");
    EXPECT_EQ(description.at("content"), "My Trip &amp; more \xE2\x80\x93 2 pictures: Sea "
                                         "&amp; &quot;sky&quot; &lt;1&gt;, Sea &amp; "
                                         "&quot;sky&quot; &lt;2&gt;.");
    EXPECT_NE(html.find("<h1>My <b>Trip</b> &amp; more</h1>"), std::string::npos);
    EXPECT_NE(html.find("<main>"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
    // Red in the low byte prints first; the background's name is encoded.
    EXPECT_NE(html.find("--text:#FF0000;"), std::string::npos);
    EXPECT_NE(html.find("url(\"Image%202.jpg\")"), std::string::npos);
    // Rows as high as asked on a wide screen, and low enough on a phone for two or three.
    EXPECT_NE(html.find("--row:227px;--row-phone:110px"), std::string::npos);
}

// An album's own title heads its page; the gallery's is its first crumb and ends the title.
TEST(WebPageWriter, AnAlbumIsHeadedByItsOwnTitleUnderTheGallerys) {
    WebPageInfo page = info();
    page.albums = nestedAlbum();
    const std::string html = webAlbumPage(page, pictures(1), 0);
    EXPECT_NE(html.find("<h1>Harbour &amp; boats</h1>"), std::string::npos);
    EXPECT_NE(html.find("<title>Harbour &amp; boats \xE2\x80\x93 My Trip &amp; more</title>"),
              std::string::npos);
    const std::size_t crumbs = html.find("class=\"crumbs\"");
    ASSERT_NE(crumbs, std::string::npos);
    EXPECT_LT(html.find("My <b>Trip</b> &amp; more", crumbs), html.find("Day two", crumbs));
    // The cards of the albums below come before the pictures, on the first page only.
    EXPECT_LT(html.find("Boats/my%20trip%200.htm"), html.find("thumbs/IMG%201"));
    page.pageNumber = 2;
    page.pageCount = 2;
    EXPECT_EQ(webAlbumPage(page, pictures(1), 500).find("Boats/my%20trip%200.htm"),
              std::string::npos);
    // A card's cover fills its column: two to a phone, at most two cards' least width wide.
    page.pageNumber = 1;
    page.pageCount = 1;
    AlbumLink& boats = page.albums.subAlbums[0];
    boats.coverThumb = "Boats/thumbs/c.webp";
    boats.coverThumb2x = "Boats/thumbs2x/c.webp";
    boats.coverWidth = 250;
    boats.coverHeight = 188;
    boats.coverThumb2xWidth = 500;
    const auto covers = tagsNamed(webAlbumPage(page, pictures(1), 0), "img");
    ASSERT_FALSE(covers.empty());
    EXPECT_EQ(covers[0].at("sizes"), "(max-width: 599px) 50vw, 452px");
    // The top album has nothing above it: its title is the heading and there are no crumbs.
    page = info();
    page.albums.crumbs = {albumLink("My <b>Trip</b> &amp; more", "")};
    EXPECT_EQ(webAlbumPage(page, pictures(1), 0).find("class=\"crumbs\""), std::string::npos);
}

// In rows a thumbnail may be stretched to fill its row: the browser is offered every file
// of the picture by width, and told how wide a stretched row can draw it.
TEST(WebPageWriter, PicturesCarryTheirSizeSourcesAltAndLoadingOrder) {
    std::vector<WebPicture> list = pictures(6);
    for (WebPicture& p : list) {
        p.thumbFileWidth = p.width;
        p.thumb2xFileWidth = 2 * p.width;
        p.displayWidth = 1600;
        p.displayHeight = 1200;
        p.narrowerDisplays = {{"web/800/" + p.name, 800}};
    }
    const auto rows = pictureImages(webAlbumPage(info(), list, 0));
    ASSERT_EQ(rows.size(), list.size());
    EXPECT_EQ(rows[0].at("srcset"), "thumbs/IMG%201%20%23a.jpg 200w, thumbs/2x/IMG%201%20%23a.jpg "
                                    "400w, web/800/IMG%201.jpg 800w, web/IMG%201.jpg 1600w");
    // 200/150 x 227 x 1.6 on a wide screen, x 110 x 1.6 on a phone.
    EXPECT_EQ(rows[0].at("sizes"), "(max-width: 599px) 235px, 485px");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const Attributes& image = rows[i];
        EXPECT_EQ(image.at("src"), "thumbs/IMG%20" + n + "%20%23a.jpg");
        EXPECT_EQ(image.at("width"), std::to_string(200 + i));
        EXPECT_EQ(image.at("height"), "150");
        EXPECT_EQ(image.at("alt"), "Sea &amp; &quot;sky&quot; &lt;" + n + "&gt;");
        EXPECT_EQ(image.at("decoding"), "async");
        EXPECT_EQ(image.count("loading") ? image.at("loading") : "eager", i < 4 ? "eager" : "lazy")
            << i;
        EXPECT_EQ(image.count("fetchpriority"), i == 0 ? 1U : 0U) << i;
    }
    // Boxes keep to their cells: the thumbnails by density where their widths are unknown.
    const auto boxes = pictureImages(webAlbumPage(info(1, 1, PictureGrid::Boxes), pictures(1), 0));
    EXPECT_EQ(boxes[0].at("srcset"),
              "thumbs/IMG%201%20%23a.jpg 1x, thumbs/2x/IMG%201%20%23a.jpg 2x");
}

TEST(WebPageWriter, PicturesOpenTheirOwnPageAndCaptionsTheirLinks) {
    std::vector<WebPicture> list = pictures(3);
    list[0].page = "IMG 1.jpg.htm";
    list[1].page = "IMG 2.jpg.htm";
    // A picture without a page of its own opens its display copy.
    WebPageInfo page = info();
    page.albumScript = "my trip album.js";
    const std::string html = webAlbumPage(page, list, 0);
    EXPECT_NE(html.find("<a class=\"pic\" href=\"IMG%201.jpg.htm\" data-n=\"0\" "
                        "data-kind=\"picture\"><img "),
              std::string::npos);
    EXPECT_NE(html.find("<a class=\"pic\" href=\"IMG%202.jpg.htm\" data-n=\"1\" "
                        "data-kind=\"picture\"><img "),
              std::string::npos);
    EXPECT_NE(html.find("<a class=\"pic\" href=\"web/IMG%203.jpg\" data-n=\"2\""),
              std::string::npos);
    EXPECT_NE(html.find("<figcaption><a href=\"notes/1%20%26%20more.htm\"><em>Sea</em> "
                        "1</a></figcaption>"),
              std::string::npos);
    // The thumbnail is a picture's one link: its caption is text, unless it links elsewhere.
    EXPECT_NE(html.find("<figcaption><em>Sea</em> 2</figcaption>"), std::string::npos);
    const std::string main =
        html.substr(html.find("<main>"), html.find("</main>") - html.find("<main>"));
    std::size_t links = 0;
    for (std::size_t at = main.find("<a "); at != std::string::npos;
         at = main.find("<a ", at + 1)) {
        ++links;
    }
    const auto ownLinks = std::count_if(list.begin(), list.end(),
                                        [](const WebPicture& p) { return !p.link.empty(); });
    EXPECT_EQ(links, list.size() + static_cast<std::size_t>(ownLinks));
    // The album's list comes before the viewer that reads it.
    const std::size_t script = html.find("<script src=\"my%20trip%20album.js\"></script>");
    ASSERT_NE(script, std::string::npos);
    EXPECT_LT(script, html.find("vistrelAlbum", script + 40));
    EXPECT_EQ(html.find("data-original"), std::string::npos);
    EXPECT_EQ(html.find("src=\"\""), std::string::npos);
    // Without a list, or without a picture, there is no viewer.
    EXPECT_EQ(webAlbumPage(info(), list, 0).find("vistrelAlbum"), std::string::npos);
    EXPECT_EQ(webAlbumPage(page, {}, 0).find("vistrelAlbum"), std::string::npos);
}

TEST(WebPageWriter, ThumbnailsNumberThePicturesAcrossTheAlbum) {
    for (const std::size_t first : {std::size_t{0}, std::size_t{500}, std::size_t{1000}}) {
        std::vector<std::string> numbers;
        for (const auto& link : tagsNamed(webAlbumPage(info(), pictures(2), first), "a")) {
            if (link.count("class") && link.at("class") == "pic") {
                numbers.push_back(link.at("data-n"));
            }
        }
        EXPECT_EQ(numbers,
                  (std::vector<std::string>{std::to_string(first), std::to_string(first + 1)}));
    }
}

// One page needs no page links; a long album's pages step from one to the next.
TEST(WebPageWriter, OnlyALongAlbumStepsThroughPages) {
    struct Case {
        int page;
        int count;
        const char* previous; // empty: no previous link
        const char* next;     // empty: no next link
    };
    const Case cases[] = {
        {1, 1, "", ""},
        {1, 3, "", "my%20trip%201.htm"},
        {2, 3, "my%20trip%200.htm", "my%20trip%202.htm"},
        {3, 3, "my%20trip%201.htm", ""},
    };
    for (const auto& c : cases) {
        const std::string html = webAlbumPage(info(c.page, c.count), pictures(1), 0);
        SCOPED_TRACE("page " + std::to_string(c.page) + " of " + std::to_string(c.count));
        EXPECT_EQ(html.find("rel=\"prev\"") != std::string::npos, *c.previous != '\0');
        EXPECT_EQ(html.find("rel=\"next\"") != std::string::npos, *c.next != '\0');
        if (*c.previous != '\0') {
            EXPECT_TRUE(hasLink(html, c.previous, "prev"));
        }
        if (*c.next != '\0') {
            EXPECT_TRUE(hasLink(html, c.next, "next"));
        }
        EXPECT_EQ(html.find("Page " + std::to_string(c.page) + " of ") != std::string::npos,
                  c.count > 1);
        EXPECT_EQ(html.find(".gif"), std::string::npos);
    }
    EXPECT_EQ(webAlbumPageFile("my trip ", 1), "my trip 0.htm");
    EXPECT_EQ(webAlbumPageFile("my trip ", 3), "my trip 2.htm");
}

// A clip opens its own page (the viewer plays it with the display copy as poster), and its
// thumbnail says it is a clip and how long it lasts.
TEST(WebPageWriter, ClipsOpenTheirPageAndMarkTheirThumbnail) {
    WebPicture clip = picture(1);
    clip.clip = "web/IMG 2.mp4";
    clip.clipSeconds = 75.4;
    clip.page = "IMG 2.mp4.htm";
    const std::string html = webAlbumPage(info(), {picture(0), clip}, 0);
    EXPECT_NE(html.find("<a class=\"pic clip\" href=\"IMG%202.mp4.htm\" data-n=\"1\" "
                        "data-kind=\"video\" data-poster=\"web/IMG%202.jpg\"><img "),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("decoding=\"async\"><span class=\"len\"><span class=\"vh\">Video, "
                        "</span>1:15</span></a>"),
              std::string::npos);
    EXPECT_NE(html.find("<a class=\"pic\" href=\"web/IMG%201.jpg\" data-n=\"0\" "
                        "data-kind=\"picture\"><img "),
              std::string::npos);
    EXPECT_EQ(html.find("data-kind=\"video\"", html.find("data-kind=\"video\"") + 1),
              std::string::npos);
}

TEST(WebPageWriter, ClipLengthsReadAsPlayersShowThem) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},    {-3, "0:00"},      {6.4, "0:06"},     {6.6, "0:07"},       {59.6, "1:00"},
        {750, "12:30"}, {3599.4, "59:59"}, {3723, "1:02:03"}, {36000, "10:00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(clipLengthText(seconds), text) << seconds;
    }
}

// Without a caption a picture is known by its own name made readable, never by a
// generated one.
TEST(WebPageWriter, MissingAltTextFallsBackToTheNameMadeReadable) {
    WebPicture p = picture(0);
    p.altText.clear();
    p.name = "\"odd\"_harbour-at  dusk.jpg";
    p.thumb2x.clear();
    const auto images = pictureImages(webAlbumPage(info(), {p}, 0));
    ASSERT_EQ(images.size(), 1U);
    EXPECT_EQ(images[0].at("alt"), "&quot;odd&quot; harbour at dusk");
    EXPECT_EQ(images[0].count("srcset"), 0U);
    const std::pair<const char*, const char*> names[] = {
        {"harbour_at-dusk.jpg", "Harbour at dusk"},
        {"IMG_0004.JPG", "IMG 0004"},
        {"_x_.png", "X"},
        {".hidden", ".hidden"},
        {"a.b.c.jpg", "A.b.c"},
        {"__.jpg", ""},
        {"\xC3\xA9t\xC3\xA9.jpg", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& [name, readable] : names) {
        EXPECT_EQ(readablePictureName(name), readable) << name;
    }
}

// A caption read from a picture is page text with references (Caf&#xE9;); the alt texts and
// the description written from it carry each character escaped once.
TEST(WebPageWriter, CaptionTextIsEscapedOnceInAltAndDescription) {
    const std::string captionHtml = escapeHtmlText("Caf\xC3\xA9 Z\xC3\xBCrich & Co");
    WebPicture p = picture(0);
    p.captionHtml = captionHtml;
    p.altText = textFromHtml(captionHtml);
    const std::string expected = "Caf&#xE9; Z&#xFC;rich &amp; Co";
    for (const std::string& html : {webAlbumPage(info(), {p}, 0)}) {
        const auto images = pictureImages(html);
        ASSERT_EQ(images.size(), 1U);
        EXPECT_EQ(images[0].at("alt"), expected);
        const auto description = tagsNamed(html, "meta").back();
        EXPECT_NE(description.at("content").find(": " + expected + "."), std::string::npos)
            << description.at("content");
        EXPECT_NE(html.find(">" + captionHtml + "<"), std::string::npos);
        EXPECT_EQ(html.find("&amp;#x"), std::string::npos);
    }
}

TEST(WebPageWriter, TitleTextDropsTagsAndEscapesTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"Holiday", "Holiday"},
        {"<font color=red>Big</font> <i>day</i>", "Big day"},
        {"Sea<br>Sky", "Sea Sky"},
        {"  two\n lines ", "two lines"},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"caf&eacute; &#233; &#xE9; &bogus", "caf&eacute; &#233; &#xE9; &amp;bogus"},
        {"a < b > \"c\"", "a &lt; b &gt; &quot;c&quot;"},
        {"\xC3\xA9t\xC3\xA9", "&#xE9;t&#xE9;"},
        {"<b></b>", "Picture gallery"},
        {"", "Picture gallery"},
    };
    for (const auto& [title, expected] : cases) {
        EXPECT_EQ(webTitleText(title), expected) << title;
    }
}

} // namespace
} // namespace vistrel
