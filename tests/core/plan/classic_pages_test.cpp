// The classic paging rules, planned from a number of pictures alone: which pictures each page
// holds, which pages end, and whether the table of contents is closed.

#include "plan/classic_pages.h"

#include <gtest/gtest.h>
#include <string>

namespace vistrel {
namespace {

// The plan in a line: pages split by " / ", a grid page's rows by ";", the pictures of a
// row or a two-picture page by ","; "!" after a page closed without its end and "+N" for the
// row ends a modify run adds; "| end" when the table of contents is closed.
std::string describe(const ClassicPages& plan) {
    std::string text;
    const auto list = [](const std::vector<int>& pictures) {
        std::string out;
        for (const int picture : pictures) {
            out += (out.empty() ? "" : ",") + std::to_string(picture);
        }
        return out;
    };
    for (const ClassicPage& page : plan.pages) {
        text += text.empty() ? "" : " / ";
        if (plan.layout == PageLayout::Two) {
            text += list(page.pictures);
        }
        for (std::size_t row = 0; row < page.rows.size(); ++row) {
            text += (row == 0 ? "" : ";") + list(page.rows[row].pictures);
        }
        text += page.ended ? "" : "!";
        text += page.trailingRowEnds > 0 ? "+" + std::to_string(page.trailingRowEnds) : "";
    }
    return text + (plan.contentsEnded ? " | end" : "");
}

struct PagingCase {
    int count;
    PageLayout layout;
    bool modify;
    const char* plan;
};

TEST(ClassicPages, PicturesPagesAndClosingFollowTheGeneratedFormat) {
    const PageLayout two = PageLayout::Two, six = PageLayout::Six, twelve = PageLayout::Twelve;
    const PagingCase cases[] = {
        // Two a page: the table of contents is never closed.
        {1, two, false, "0"},
        {5, two, false, "0,1 / 2,3 / 4"},
        {6, two, false, "0,1 / 2,3 / 4,5"},
        {7, two, true, "0,1 / 2,3 / 4,5 / 6"},
        {13, two, false, "0,1 / 2,3 / 4,5 / 6,7 / 8,9 / 10,11 / 12"},
        // Six: a page that fills its last row leaves the contents open; a row that would
        // start past the end closes the run on a page without its end.
        {5, six, false, "0,1;2,3;4 | end"},
        {6, six, false, "0,1;2,3;4,5"},
        {7, six, false, "0,1;2,3;4,5 / 6! | end"},
        {7, six, true, "0,1;2,3;4,5 / 6!+2 | end"},
        {12, six, false, "0,1;2,3;4,5 / 6,7;8,9;10,11"},
        {13, six, false, "0,1;2,3;4,5 / 6,7;8,9;10,11 / 12! | end"},
        {13, six, true, "0,1;2,3;4,5 / 6,7;8,9;10,11 / 12!+2 | end"},
        // Twelve: a row that would start past the end ends the page, which keeps its end.
        {5, twelve, false, "0,1,2;3,4 | end"},
        {6, twelve, false, "0,1,2;3,4,5 | end"},
        {7, twelve, true, "0,1,2;3,4,5;6 | end"},
        {12, twelve, false, "0,1,2;3,4,5;6,7,8;9,10,11"},
        {13, twelve, false, "0,1,2;3,4,5;6,7,8;9,10,11 / 12 | end"},
    };
    for (const PagingCase& c : cases) {
        const ClassicPages plan = planClassicPages(c.count, c.layout, c.modify, false);
        EXPECT_EQ(describe(plan), c.plan) << c.count << " pictures, " << static_cast<int>(c.layout)
                                          << " a page" << (c.modify ? ", modify run" : "");
        // Every picture is on exactly one page, the one the table of contents links.
        std::vector<int> seen(static_cast<std::size_t>(c.count), 0);
        for (std::size_t page = 0; page < plan.pages.size(); ++page) {
            std::vector<int> pictures = plan.pages[page].pictures;
            for (const ClassicRow& row : plan.pages[page].rows) {
                pictures.insert(pictures.end(), row.pictures.begin(), row.pictures.end());
            }
            for (const int picture : pictures) {
                ++seen[static_cast<std::size_t>(picture)];
                EXPECT_EQ(plan.pageOf[static_cast<std::size_t>(picture)], static_cast<int>(page));
            }
        }
        EXPECT_EQ(seen, std::vector<int>(static_cast<std::size_t>(c.count), 1));
    }
}

// A page's head takes the values of the picture at its start; a caption row those of the
// picture read last, which is the next row's first when there is one.
TEST(ClassicPages, ValuesComeFromThePictureReadWhenALineIsWritten) {
    const ClassicPages six = planClassicPages(7, PageLayout::Six, true, false);
    ASSERT_EQ(six.pages.size(), 2U);
    EXPECT_EQ(six.pages[0].valuesFrom, 0);
    EXPECT_EQ(six.pages[1].valuesFrom, 6);
    EXPECT_EQ(six.pages[0].rows[0].valuesFrom, 2);
    EXPECT_EQ(six.pages[0].rows[2].valuesFrom, 6);
    EXPECT_EQ(six.pages[1].rows[0].valuesFrom, 6);
    EXPECT_EQ(six.contentsValuesFrom, 0);
}

TEST(ClassicPages, AnAlbumWithoutPicturesHasNoPages) {
    EXPECT_EQ(describe(planClassicPages(0, PageLayout::Six, false, true)), " | end");
    EXPECT_EQ(describe(planClassicPages(0, PageLayout::Two, false, false)), "");
    EXPECT_EQ(planClassicPages(0, PageLayout::Two, false, true).contentsValuesFrom, -1);
}

} // namespace
} // namespace vistrel
