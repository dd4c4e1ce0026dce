/*
 * Checks GenerationSettings and its helpers: observers hear only changes, startup defaults are
 * rooted at an install folder, an image kind is chosen from the check boxes, and ColorStore writes
 * colors as hex.
 */
#include "color_store.h"
#include "generation_settings.h"
#include "image_kind.h"

#include <gtest/gtest.h>
#include <vector>

namespace vistrel {
namespace {

TEST(GenerationSettings, ObserversHearEachRealChange) {
    GenerationSettings settings;
    std::vector<Setting> heard;
    settings.addObserver([&](Setting which) { heard.push_back(which); });
    settings.setPrefix("photo");
    // Setting the same prefix again is not heard.
    settings.setPrefix("photo");
    settings.setReflink(1);
    settings.setTextColor(255);
    settings.setTextColor(255);
    // The color store's change is checked through what the settings' observers hear.
    settings.colorStore().setColor(0);
    // Two TextColor notices come from the two setTextColor calls and the color store's setColor
    // between them. The repeated setPrefix adds none.
    EXPECT_EQ(heard, (std::vector<Setting>{Setting::Prefix, Setting::Reflink, Setting::TextColor,
                                           Setting::TextColor}));
}

TEST(GenerationSettings, StartupDefaults) {
    GenerationSettings settings;
    settings.setTextColor(0xFF);
    // Startup defaults reset the text color to 0 even after it was set.
    settings.applyStartupDefaults("/opt/vistrel");
    EXPECT_EQ(settings.sname(), "/opt/vistrel/sample images");
    EXPECT_EQ(settings.dname(), "/opt/vistrel/testweb");
    EXPECT_EQ(settings.bkgrnd(), "/opt/vistrel/image2.jpg");
    EXPECT_EQ(chosenImageKind(settings), ImageKind::Jpg);
    EXPECT_EQ(settings.perpage(), "2");
    EXPECT_EQ(settings.ptitle(), "Enter Title for Web Pages Here");
    EXPECT_EQ(settings.prefix(), "test");
    EXPECT_EQ(settings.iscale(), "1");
    EXPECT_EQ(settings.textColor(), 0);
    // The five flags are checked together, as one sum.
    EXPECT_EQ(settings.keepname() + settings.accrej() + settings.mancaption() + settings.reflink() +
                  settings.resize(),
              0);
}

TEST(ImageKind, LaterBoxesOverrideEarlierOnes) {
    GenerationSettings settings;
    // With no box checked, no kind is chosen.
    EXPECT_FALSE(chosenImageKind(settings).has_value());
    settings.setChkjpg(1);
    settings.setChkgif(1);
    // With both jpg and gif checked, the later box, gif, wins.
    EXPECT_EQ(chosenImageKind(settings), ImageKind::Gif);
    // A value of 2 counts as checked too, and bmp overrides both.
    settings.setChkbmp(2);
    EXPECT_EQ(chosenImageKind(settings), ImageKind::Bmp);
    EXPECT_EQ(imageKindWildcards(ImageKind::Jpg), (std::vector<std::string>{"*.jpg", "*.jpeg"}));
    EXPECT_EQ(imageKindExtension(ImageKind::Bmp), "bmp");
}

TEST(ColorStore, HexIsRedGreenBlueUpperCase) {
    // The low byte is red: 255 prints as FF0000, and 0x0A0B0C prints as 0C0B0A. Each byte is two
    // upper-case digits.
    EXPECT_EQ(colorHex(0), "000000");
    EXPECT_EQ(colorHex(16777215), "FFFFFF");
    EXPECT_EQ(colorHex(255), "FF0000");
    EXPECT_EQ(colorHex(0xFF0000), "0000FF");
    EXPECT_EQ(colorHex(0x0A0B0C), "0C0B0A");
}

} // namespace
} // namespace vistrel
