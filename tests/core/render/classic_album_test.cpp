// Classic pages written from a hand-made plan, into memory: no run, no disk.

#include "page_fixtures.h"
#include "render/classic/classic_album.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

using namespace test;

std::shared_ptr<const PictureValues> valuesWith(std::int32_t color,
                                                const std::string& title = kDefaultTitle) {
    PictureValues values;
    values.prefix = "test";
    values.title = title;
    values.textColor = color;
    return std::make_shared<const PictureValues>(values);
}

DecidedPicture picture(const std::string& name, std::shared_ptr<const PictureValues> values,
                       const std::string& caption = "") {
    DecidedPicture decided;
    decided.name = name;
    decided.caption = caption.empty() ? name : caption;
    decided.pictureLinkName = name;
    decided.captionLinkName = name;
    decided.values = std::move(values);
    return decided;
}

class ClassicAlbumPagesTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> render(const ClassicPages& pages) {
        const ClassicAlbum album{&m_pictures, &pages, &m_navigation, "", {100, 75}, m_before.get()};
        MemorySink sink;
        renderClassicAlbum(album, sink);
        return sink.files;
    }

    std::vector<DecidedPicture> m_pictures;
    AlbumNavigation m_navigation;
    std::shared_ptr<const PictureValues> m_before = valuesWith(0);
};

// A row's captions take the colour of the picture read when they are written; a page's head
// the values of its first picture; each entry its own picture's colour. A caption linked to
// another file links it from the caption and its picture line alike.
TEST_F(ClassicAlbumPagesTest, EachLineTakesTheValuesItWasWrittenWith) {
    const auto black = valuesWith(0);
    const auto red = valuesWith(0x0000FF, "Red");
    m_pictures = {picture("a.jpg", black), picture("b.jpg", black, "B <i>!</i>"),
                  picture("c.jpg", red)};
    m_pictures[1].captionLinkName = "notes.pdf";
    ClassicPages pages;
    pages.layout = PageLayout::Six;
    pages.pages.push_back({1, 0, {}, {{{0, 1}, 2}, {{2}, 2}}, true, 0});
    pages.pageOf = {0, 0, 0};
    pages.contentsEnded = true;
    const auto files = render(pages);
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(files.at("test1.htm"),
              crlf(join({galleryHead(1),
                         {kTableStart, "<tr>", pictureCell("a.jpg", "a.jpg", "100", "75", "a.jpg"),
                          pictureCell("notes.pdf", "b.jpg", "100", "75", "B <i>!</i>"), "</tr>",
                          sixCaptionCell("a.jpg", "a.jpg", "FF0000"),
                          sixCaptionCell("notes.pdf", "B <i>!</i>", "FF0000"), "</tr>",
                          pictureCell("c.jpg", "c.jpg", "100", "75", "c.jpg"), "</tr>",
                          sixCaptionCell("c.jpg", "c.jpg", "FF0000"), "</tr>"},
                         galleryEnd()})));
    EXPECT_EQ(files.at("test0.htm"),
              crlf(join({tocHead(),
                         {tocEntry("test1.htm", "a.jpg"), tocEntry("test1.htm", "B <i>!</i>"),
                          tocEntry("test1.htm", "c.jpg", "FF0000")},
                         tocEnd()})));
}

// A page closed at once keeps no end lines; a modify run ends its two rows.
TEST_F(ClassicAlbumPagesTest, APageClosedAtOnceEndsItsRowsOnly) {
    m_pictures = {picture("a&b.jpg", valuesWith(0))};
    ClassicPages pages;
    pages.layout = PageLayout::Six;
    pages.pages.push_back({1, 0, {}, {{{0}, 0}}, false, 2});
    pages.pageOf = {0};
    const auto files = render(pages);
    EXPECT_EQ(
        files.at("test1.htm"),
        crlf(join({galleryHead(1),
                   {kTableStart, "<tr>",
                    pictureCell("a%26b.jpg", "a%26b.jpg", "100", "75", "a&amp;b.jpg"), "</tr>",
                    sixCaptionCell("a%26b.jpg", "a&amp;b.jpg"), "</tr>", "</tr>", "</tr>"}})));
    // Not closed: no end lines.
    EXPECT_EQ(files.at("test0.htm"),
              crlf(join({tocHead(), {tocEntry("test1.htm", "a&amp;b.jpg")}})));
}

} // namespace
} // namespace vistrel
