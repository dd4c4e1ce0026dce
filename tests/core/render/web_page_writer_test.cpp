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
    // Every other picture has its original published and a link of its own.
    if (i % 2 == 0) {
        p.original = "originals/IMG " + n + ".jpg";
        p.link = "notes/" + n + " & more.htm";
    }
    p.captionHtml = "<em>Sea</em> " + n;
    p.altText = "Sea & \"sky\" <" + n + ">";
    return p;
}

struct LayoutCase {
    PageLayout layout;
    int firstRow;
};
const LayoutCase kLayouts[] = {{PageLayout::Two, 2}, {PageLayout::Six, 3}, {PageLayout::Twelve, 4}};

WebPageInfo info(PageLayout layout, int pageNumber, int pageCount) {
    WebPageInfo page;
    page.titleHtml = "My <b>Trip</b> &amp; more";
    page.textColor = 0x0000FF;
    page.background = "Image 2.jpg";
    page.pageNumber = pageNumber;
    page.pageCount = pageCount;
    page.prefix = "my trip ";
    page.layout = layout;
    page.theme = &test::testTheme();
    page.words = &test::testWords();
    return page;
}

TEST(WebPageWriter, GalleryPagesAreCompleteHtml5Documents) {
    for (const auto& c : kLayouts) {
        const std::string html = webGalleryPage(info(c.layout, 2, 3), {picture(0), picture(1)});
        SCOPED_TRACE(pageLayoutText(c.layout));
        EXPECT_EQ(
            html.rfind(
                "<!doctype html>\n<html lang=\"en\" dir=\"ltr\">\n<head>\n<meta charset=\"utf-8\">",
                0),
            0U);
        EXPECT_NE(html.find("<meta name=\"viewport\" content=\"width=device-width, "
                            "initial-scale=1\">"),
                  std::string::npos);
        EXPECT_NE(html.find("<title>My Trip &amp; more \xE2\x80\x93 page 2 of 3</title>"),
                  std::string::npos);
        const auto description = tagsNamed(html, "meta").back();
        EXPECT_EQ(description.at("name"), "description");
        EXPECT_EQ(description.at("content"), "My Trip &amp; more \xE2\x80\x93 page 2 of 3: Sea "
                                             "&amp; &quot;sky&quot; &lt;1&gt;, Sea &amp; "
                                             "&quot;sky&quot; &lt;2&gt;.");
        EXPECT_NE(html.find("<h1>My <b>Trip</b> &amp; more</h1>"), std::string::npos);
        EXPECT_NE(html.find("<main>"), std::string::npos);
        EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
        // Red in the low byte prints first; the background's name is encoded.
        EXPECT_NE(html.find("--text:#FF0000;"), std::string::npos);
        EXPECT_NE(html.find("url(\"Image%202.jpg\")"), std::string::npos);
    }
}

TEST(WebPageWriter, PicturesCarryTheirSizeSourcesAltAndLoadingOrder) {
    for (const auto& c : kLayouts) {
        const int count = static_cast<int>(c.layout);
        std::vector<WebPicture> pictures;
        for (int i = 0; i < count; ++i) {
            pictures.push_back(picture(i));
        }
        const auto images = pictureImages(webGalleryPage(info(c.layout, 1, 1), pictures));
        SCOPED_TRACE(pageLayoutText(c.layout));
        ASSERT_EQ(images.size(), pictures.size());
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i + 1);
            const Attributes& image = images[i];
            EXPECT_EQ(image.at("src"), "thumbs/IMG%20" + n + "%20%23a.jpg");
            EXPECT_EQ(image.at("srcset"), "thumbs/IMG%20" + n + "%20%23a.jpg 1x, thumbs/2x/IMG%20" +
                                              n + "%20%23a.jpg 2x");
            EXPECT_EQ(image.at("width"), std::to_string(200 + i));
            EXPECT_EQ(image.at("height"), "150");
            EXPECT_EQ(image.at("alt"), "Sea &amp; &quot;sky&quot; &lt;" + n + "&gt;");
            EXPECT_EQ(image.at("decoding"), "async");
            EXPECT_EQ(image.count("loading") ? image.at("loading") : "eager",
                      i < c.firstRow ? "eager" : "lazy")
                << i;
            EXPECT_EQ(image.count("fetchpriority"), i == 0 ? 1U : 0U) << i;
        }
    }
}

TEST(WebPageWriter, PicturesOpenTheirOwnPageAndCaptionsTheirLinks) {
    std::vector<WebPicture> pictures = {picture(0), picture(1), picture(2)};
    pictures[0].page = "IMG 1.jpg.htm";
    pictures[1].page = "IMG 2.jpg.htm";
    // A picture without a page of its own opens its display copy.
    WebPageInfo page = info(PageLayout::Two, 1, 1);
    page.albumScript = "my trip album.js";
    const std::string html = webGalleryPage(page, pictures);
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
    const auto ownLinks = std::count_if(pictures.begin(), pictures.end(),
                                        [](const WebPicture& p) { return !p.link.empty(); });
    EXPECT_EQ(links, pictures.size() + static_cast<std::size_t>(ownLinks));
    // The album's list comes before the viewer that reads it.
    const std::size_t list = html.find("<script src=\"my%20trip%20album.js\"></script>");
    ASSERT_NE(list, std::string::npos);
    EXPECT_LT(list, html.find("vistrelAlbum", list + 40));
    EXPECT_EQ(html.find("data-original"), std::string::npos);
    EXPECT_EQ(html.find("src=\"\""), std::string::npos);
    // Without a list there is no viewer, and the table of contents never has one.
    EXPECT_EQ(webGalleryPage(info(PageLayout::Two, 1, 1), pictures).find("vistrelAlbum"),
              std::string::npos);
    EXPECT_EQ(webTocPage(page, {}).find("vistrelAlbum"), std::string::npos);
}

TEST(WebPageWriter, ThumbnailsNumberThePicturesAcrossTheAlbum) {
    struct Case {
        PageLayout layout;
        int page;
        int first;
    };
    const Case cases[] = {{PageLayout::Two, 1, 0},
                          {PageLayout::Two, 3, 4},
                          {PageLayout::Six, 2, 6},
                          {PageLayout::Twelve, 2, 12},
                          {PageLayout::Twelve, 3, 24}};
    for (const Case& c : cases) {
        const std::string html =
            webGalleryPage(info(c.layout, c.page, 3), {picture(0), picture(1)});
        const auto links = tagsNamed(html, "a");
        std::vector<std::string> numbers;
        for (const auto& link : links) {
            if (link.count("class") && link.at("class") == "pic") {
                numbers.push_back(link.at("data-n"));
            }
        }
        EXPECT_EQ(numbers,
                  (std::vector<std::string>{std::to_string(c.first), std::to_string(c.first + 1)}))
            << pageLayoutText(c.layout) << " page " << c.page;
    }
}

TEST(WebPageWriter, NavigationStepsThroughPagesAndStopsAtTheLast) {
    struct Case {
        int page;
        int count;
        const char* previous;
        const char* next; // empty: no next link
    };
    const Case cases[] = {
        {1, 3, "my%20trip%200.htm", "my%20trip%202.htm"},
        {2, 3, "my%20trip%201.htm", "my%20trip%203.htm"},
        {3, 3, "my%20trip%202.htm", ""},
        {1, 1, "my%20trip%200.htm", ""},
    };
    for (const auto& layout : kLayouts) {
        for (const auto& c : cases) {
            const std::string html =
                webGalleryPage(info(layout.layout, c.page, c.count), {picture(0)});
            SCOPED_TRACE(pageLayoutText(layout.layout) + " page " + std::to_string(c.page));
            EXPECT_TRUE(hasLink(html, c.previous, "prev"));
            EXPECT_TRUE(hasLink(html, "my%20trip%200.htm", ""));
            EXPECT_EQ(html.find("rel=\"next\"") != std::string::npos, *c.next != '\0');
            if (*c.next != '\0') {
                EXPECT_TRUE(hasLink(html, c.next, "next"));
            }
            EXPECT_EQ(html.find(std::to_string(c.count + 1) + ".htm"), std::string::npos);
            // Drawn arrows beside the labels, sharp on any screen: no button pictures.
            for (const char* label : {"</svg>Previous page</a>", "</svg>Contents</a>"}) {
                EXPECT_NE(html.find(label), std::string::npos) << label;
            }
            EXPECT_EQ(html.find(".gif"), std::string::npos);
        }
    }
}

TEST(WebPageWriter, TableOfContentsLinksEachThumbnailToItsPage) {
    std::vector<WebTocEntry> entries;
    for (int i = 0; i < 5; ++i) {
        const WebPicture p = picture(i);
        entries.push_back(
            {p.thumb, p.thumb2x, p.width, p.height, p.captionHtml, p.altText, i / 2 + 1});
    }
    const std::string html = webTocPage(info(PageLayout::Six, 0, 3), entries);
    EXPECT_EQ(html.rfind("<!doctype html>\n<html lang=\"en\" dir=\"ltr\">", 0), 0U);
    EXPECT_NE(html.find("<title>My Trip &amp; more \xE2\x80\x93 contents</title>"),
              std::string::npos);
    EXPECT_NE(html.find("<h1>My <b>Trip</b> &amp; more</h1>"), std::string::npos);
    EXPECT_TRUE(hasLink(html, "my%20trip%201.htm", "next"));
    const auto images = pictureImages(html);
    ASSERT_EQ(images.size(), entries.size());
    EXPECT_EQ(images[4].at("loading"), "lazy");
    EXPECT_EQ(images[4].at("alt"), "Sea &amp; &quot;sky&quot; &lt;5&gt;");
    EXPECT_NE(html.find("<a class=\"pic\" href=\"my%20trip%203.htm\"><img"), std::string::npos);
    EXPECT_NE(html.find("<figcaption><em>Sea</em> 5</figcaption>"), std::string::npos);
}

// A clip opens its own web copy (the viewer plays it with the display copy as poster), and
// its thumbnail says it is a clip and how long it lasts, on the page and in the contents.
TEST(WebPageWriter, ClipsLinkTheirCopyAndMarkTheirThumbnail) {
    WebPicture clip = picture(1);
    clip.clip = "web/IMG 2.mp4";
    clip.clipSeconds = 75.4;
    const std::string html = webGalleryPage(info(PageLayout::Two, 1, 1), {picture(0), clip});
    EXPECT_NE(html.find("<a class=\"pic clip\" href=\"web/IMG%202.mp4\" data-n=\"1\" "
                        "data-kind=\"video\" data-poster=\"web/IMG%202.jpg\"><img "),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("decoding=\"async\"><span class=\"len\"><span class=\"vh\">Video, "
                        "</span>1:15</span></a>"),
              std::string::npos);
    // The picture beside it is as before.
    EXPECT_NE(html.find("<a class=\"pic\" href=\"web/IMG%201.jpg\" data-n=\"0\" "
                        "data-kind=\"picture\"><img "),
              std::string::npos);
    EXPECT_EQ(html.find("data-kind=\"video\"", html.find("data-kind=\"video\"") + 1),
              std::string::npos);

    const std::vector<WebTocEntry> entries = {
        {clip.thumb, clip.thumb2x, clip.width, clip.height, clip.captionHtml, clip.altText, 1, true,
         0.0},
        {clip.thumb, clip.thumb2x, clip.width, clip.height, clip.captionHtml, clip.altText, 1}};
    const std::string toc = webTocPage(info(PageLayout::Two, 0, 1), entries);
    EXPECT_NE(toc.find("<a class=\"pic clip\" href=\"my%20trip%201.htm\"><img "),
              std::string::npos);
    EXPECT_NE(toc.find("<span class=\"len\"><span class=\"vh\">Video, </span>0:00</span></a>"),
              std::string::npos);
    EXPECT_EQ(toc.find("<span class=\"len\">", toc.find("<span class=\"len\">") + 1),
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

TEST(WebPageWriter, MissingAltTextFallsBackToTheFileName) {
    WebPicture p = picture(0);
    p.altText.clear();
    p.display = "web/\"odd\" name.jpg";
    p.thumb2x.clear();
    const auto images = pictureImages(webGalleryPage(info(PageLayout::Two, 1, 1), {p}));
    ASSERT_EQ(images.size(), 1U);
    EXPECT_EQ(images[0].at("alt"), "&quot;odd&quot; name.jpg");
    EXPECT_EQ(images[0].count("srcset"), 0U);
}

// A caption read from a picture is page text with references (Caf&#xE9;); the alt texts and
// the description written from it carry each character escaped once.
TEST(WebPageWriter, CaptionTextIsEscapedOnceInAltAndDescription) {
    const std::string captionHtml = escapeHtmlText("Caf\xC3\xA9 Z\xC3\xBCrich & Co");
    WebPicture p = picture(0);
    p.captionHtml = captionHtml;
    p.altText = textFromHtml(captionHtml);
    const std::string expected = "Caf&#xE9; Z&#xFC;rich &amp; Co";
    const std::string gallery = webGalleryPage(info(PageLayout::Two, 1, 1), {p});
    const std::string toc =
        webTocPage(info(PageLayout::Two, 0, 1),
                   {{p.thumb, p.thumb2x, p.width, p.height, p.captionHtml, p.altText, 1}});
    for (const std::string& html : {gallery, toc}) {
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
