/*
 * Checks the colour and layout helpers behind the web pages' style. readablePanel must pick a
 * black or white panel whose opacity keeps any text colour at contrast 4.5 or more.
 * webStyleVariables must emit CSS variables for the page width, cell, row, phone grid and
 * background.
 */
#include "render/web/web_page_style.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace vistrel {
namespace {

TEST(WebPageStyle, PanelsKeepAnyTextColourReadable) {
    EXPECT_NEAR(contrastRatio(0, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0x767676, 0xFFFFFF), 4.54, 0.01);
    const std::int32_t colors[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080,
                                   0x767676, 0x777777, 0x595959, 0x00A5FF, 0x7F7F00};
    for (const std::int32_t color : colors) {
        const WebPanel panel = readablePanel(color);
        ASSERT_TRUE(panel.color == 0 || panel.color == 0xFFFFFF) << color;
        // Seen over the worst background: black under a white panel, white under black.
        const int level = panel.color == 0 ? 255 * (100 - panel.opacityPercent) / 100
                                           : 255 * panel.opacityPercent / 100;
        // level is repeated into all three bytes to make the grey seen through the panel.
        EXPECT_GE(contrastRatio(color, level | level << 8 | level << 16), 4.5) << color;
    }
    EXPECT_EQ(readablePanel(0).color, 0xFFFFFF);
    EXPECT_LT(readablePanel(0).opacityPercent, 100);
    EXPECT_EQ(readablePanel(0xFFFFFF).color, 0);
    EXPECT_EQ(readablePanel(0x777777).opacityPercent, 100);
}

TEST(WebPageStyle, GridReachesTheLayoutsColumnsAndNoMore) {
    // Cell 250 + 2 x 8 padding; gaps of 12.
    const std::string css = webStyleVariables(0, "", {250, 4, 2, 188});
    EXPECT_NE(css.find("--page-width:1100px"), std::string::npos);
    // 250 + 2 x 8 = 266.
    EXPECT_NE(css.find("--cell:266px"), std::string::npos);
    EXPECT_NE(css.find("--row:188px"), std::string::npos);
    EXPECT_NE(css.find("--phone-grid:repeat(2,minmax(0,1fr))"), std::string::npos);
    // Neither case's size shows where 1100 comes from. A one-column layout gets no phone grid at
    // all.
    EXPECT_EQ(webStyleVariables(0, "", {505, 2, 1, 379}).find("--phone-grid"), std::string::npos);
    EXPECT_NE(css.find("--background:none"), std::string::npos);
    // The background name is placed in url() as given, already encoded.
    EXPECT_NE(webStyleVariables(0, "image%202.jpg", {}).find("--background:url(\"image%202.jpg\")"),
              std::string::npos);
}

} // namespace
} // namespace vistrel
