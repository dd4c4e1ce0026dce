// Rules of the common folder that the window and the batch command ask for rather than
// repeat: which files are projects, which theme settings name a folder, how a colour's
// channels make its value.

#include "collect/directory_listing.h"
#include "common/chosen_theme_folders.h"
#include "common/color_store.h"
#include "common/gallery_files.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

// The window's project list: every project of the folder, whatever its prefix, and none of
// the gallery's other files.
TEST(GalleryFiles, TheProjectWildcardListsProjectsOnly) {
    test::TempDir dir;
    for (const std::string& name :
         {galleryFiles::project("test"), galleryFiles::project("Holiday"),
          galleryFiles::options("test"), galleryFiles::tableOfContents("test"),
          galleryFiles::page("test", 1), galleryFiles::albumScript("test"),
          galleryFiles::picturePage("plan.pdx"), std::string(galleryFiles::kSitemap),
          std::string(galleryFiles::kBackground), galleryFiles::manifest("test")}) {
        test::writeFile(dir.path() / name, name);
    }
    EXPECT_EQ(listFiles(dir.str(), {galleryFiles::projectWildcard()}),
              (std::vector<std::string>{"Holiday.pdx", "test.pdx"}));
}

TEST(ChosenThemeFolders, ASettingWithASlashNamesAFolder) {
    const std::pair<const char*, bool> cases[] = {
        {"classic", false},         {"dark", false},       {"", false},      {"my theme", false},
        {"/srv/themes/mine", true}, {"themes/mine", true}, {"./mine", true}, {"mine/", true},
    };
    for (const auto& [theme, folder] : cases) {
        EXPECT_EQ(isThemeFolder(theme), folder) << theme;
    }
}

// Red in the low byte, as the project file stores it and the pages write it.
TEST(ColorStore, ChannelsMakeTheValueAndComeBackFromIt) {
    struct Case {
        ColorChannels channels;
        std::int32_t value;
        const char* hex;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, "000000"},
        {{255, 0, 0}, 0x0000FF, "FF0000"},
        {{0, 0, 255}, 0xFF0000, "0000FF"},
        {{0x12, 0x34, 0x56}, 0x563412, "123456"},
        {{255, 255, 255}, 0xFFFFFF, "FFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(colorValue(c.channels), c.value);
        const ColorChannels back = colorChannels(c.value);
        EXPECT_EQ(back.red, c.channels.red);
        EXPECT_EQ(back.green, c.channels.green);
        EXPECT_EQ(back.blue, c.channels.blue);
        EXPECT_EQ(colorHex(c.value), c.hex);
    }
    // Only the three low bytes are a colour.
    const ColorChannels high = colorChannels(static_cast<std::int32_t>(0x7F0A0B0C));
    EXPECT_EQ(colorValue(high), 0x0A0B0C);
}

} // namespace
} // namespace vistrel
