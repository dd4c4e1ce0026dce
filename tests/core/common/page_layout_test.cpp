/*
 * Checks the page layout helpers: scaleDimension turns a base side and a scale into a rounded
 * side, or nothing when the result will not fit; scaledPictureBox does the same for a layout's
 * box; and parseScale, scaleText and pageLayoutFromText turn text into scales and layouts and
 * back.
 */
#include "common/page_layout.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

TEST(PageLayout, ScaledSidesRoundHalfToEven) {
    struct Case {
        int base;
        double scale;
        int expected;
    };
    // Each product ending in .5 lands on the even side: 505 × 0.5 = 252.5 gives 252, 379 × 0.5 =
    // 189.5 gives 190, and 275 × 1.5 = 412.5 gives 412.
    const Case cases[] = {
        {505, 1.0, 505}, {379, 1.0, 379}, {505, 0.5, 252}, {379, 0.5, 190},
        {505, 1.5, 758}, {379, 1.5, 568}, {367, 1.5, 550}, {275, 1.5, 412},
        {250, 1.5, 375}, {188, 1.5, 282}, {505, 0.0, 0},   {505, 64.0, 32320},
    };
    for (const auto& c : cases) {
        const auto side = scaleDimension(c.base, c.scale);
        ASSERT_TRUE(side.has_value()) << c.base << " x " << c.scale;
        EXPECT_EQ(*side, c.expected) << c.base << " x " << c.scale;
    }
}

TEST(PageLayout, SidesBeyondSixteenBitsDoNotFit) {
    // 505 × 65 = 32825 passes 32767, while 505 × 64 = 32320 in the table above still fits.
    EXPECT_FALSE(scaleDimension(505, 65.0).has_value());
    EXPECT_FALSE(scaleDimension(505, 1e300).has_value());
    EXPECT_TRUE(scaledPictureBox(PageLayout::Twelve, 100.0).has_value());
    EXPECT_FALSE(scaledPictureBox(PageLayout::Two, 100.0).has_value());
    EXPECT_EQ(scaledPictureBox(PageLayout::Six, 1.0), (PictureBox{367, 275}));
}

TEST(PageLayout, ScaleTextIsAPlainDecimal) {
    EXPECT_EQ(parseScale("1"), 1.0);
    EXPECT_EQ(parseScale(" 0.5 "), 0.5);
    EXPECT_EQ(parseScale("-2"), -2.0);
    for (const char* bad : {"", "  ", "abc", "1,5", "1.5x", "nan", "inf"}) {
        EXPECT_FALSE(parseScale(bad).has_value()) << bad;
    }
}

TEST(PageLayout, OnlyTheThreeListItemsAreLayouts) {
    EXPECT_EQ(pageLayoutFromText("2"), PageLayout::Two);
    EXPECT_EQ(pageLayoutFromText("6"), PageLayout::Six);
    EXPECT_EQ(pageLayoutFromText("12"), PageLayout::Twelve);
    EXPECT_FALSE(pageLayoutFromText("").has_value());
    EXPECT_FALSE(pageLayoutFromText("4").has_value());
}

// The window shows a scale with scaleText and reads the box back with parseScale.
TEST(ScaleText, ReadsBackAsTheSameScale) {
    // Equality here is exact, so scaleText must write enough digits that 2/3, 1e-5 and 1e20 read
    // back as the very same double.
    for (const double scale : {1.0, 0.5, 1.25, 0.002, 0.00001, 1e-4, 2.0 / 3.0, 1e20, 0.0}) {
        const std::string text = scaleText(scale);
        EXPECT_EQ(parseScale(text), scale) << text;
    }
    EXPECT_EQ(scaleText(1.0), "1");
    EXPECT_EQ(scaleText(0.5), "0.5");
}

} // namespace
} // namespace vistrel
