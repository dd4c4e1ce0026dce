#include "common/color_store.h"
#include "common/image_kind.h"
#include "common/page_layout.h"
#include "run/generation_settings.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace vistrel {
namespace {

TEST(GenerationSettings, ObserversHearEachRealChange) {
    GenerationSettings settings;
    std::vector<Setting> heard;
    settings.addObserver([&](Setting which) { heard.push_back(which); });
    settings.setFilePrefix("photo");
    settings.setFilePrefix("photo");
    settings.setCaptionLinks(Choice::On);
    settings.setTextColor(255);
    settings.setTextColor(255);
    settings.setTextColor(0);
    EXPECT_EQ(heard, (std::vector<Setting>{Setting::FilePrefix, Setting::CaptionLinks,
                                           Setting::TextColor, Setting::TextColor}));
}

// A built program's application folder, which may be written; installed, the destination
// differs (see the application layout's tests).
TEST(GenerationSettings, StartupDefaults) {
    test::TempDir app;
    GenerationSettings settings;
    settings.setTextColor(0xFF);
    settings.applyStartupDefaults(app.str());
    EXPECT_EQ(settings.sourceFolder(), app.str() + "/sample images");
    EXPECT_EQ(settings.destinationFolder(), app.str() + "/testweb");
    EXPECT_EQ(settings.background(), app.str() + "/image2.jpg");
    EXPECT_EQ(settings.pictureKind(), ImageKind::Jpg);
    EXPECT_EQ(settings.picturesPerPage(), PageLayout::Two);
    EXPECT_EQ(settings.pageTitle(), "Enter Title for Web Pages Here");
    EXPECT_EQ(settings.filePrefix(), "test");
    EXPECT_EQ(settings.scale(), 1.0);
    EXPECT_EQ(settings.textColor(), 0);
    for (const Choice choice :
         {settings.keepNames(), settings.askForEachPicture(), settings.manualCaptions(),
          settings.captionLinks(), settings.modifyExisting()}) {
        EXPECT_EQ(choice, Choice::Off);
    }
}

TEST(ImageKind, ExtensionsAndWildcards) {
    EXPECT_EQ(imageKindWildcards(ImageKind::Jpg), (std::vector<std::string>{"*.jpg", "*.jpeg"}));
    EXPECT_EQ(imageKindExtension(ImageKind::Bmp), "bmp");
}

// Project files store choices as 0, 1 and 2; the links option also arms the link picker.
TEST(GenerationSettings, ChoicesAndTheLinkPicker) {
    EXPECT_EQ(choiceFromNumber(0), Choice::Off);
    EXPECT_EQ(choiceFromNumber(1), Choice::On);
    EXPECT_EQ(choiceFromNumber(2), Choice::Greyed);
    EXPECT_EQ(choiceNumber(Choice::Greyed), 2);
    GenerationSettings settings;
    settings.setCaptionLinks(Choice::On);
    EXPECT_TRUE(settings.linkPickerWanted());
    settings.setCaptionLinks(Choice::Greyed);
    EXPECT_FALSE(settings.linkPickerWanted());
}

TEST(ColorStore, HexIsRedGreenBlueUpperCase) {
    EXPECT_EQ(colorHex(0), "000000");
    EXPECT_EQ(colorHex(16777215), "FFFFFF");
    EXPECT_EQ(colorHex(255), "FF0000");
    EXPECT_EQ(colorHex(0xFF0000), "0000FF");
    EXPECT_EQ(colorHex(0x0A0B0C), "0C0B0A");
}

} // namespace
} // namespace vistrel
