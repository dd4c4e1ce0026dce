// Picture details and the gallery's web address from the command line, through the modules
// the program loads: what is refused, what a gallery of tagged pictures publishes (never
// the place, a serial number or the owner), and what regenerate keeps and drops.

#include "batch_command.h"
#include "batch_fixture.h"
#include "tagged_pictures.h"

#include <gmock/gmock.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct RefusalCase {
    std::vector<std::string> arguments;
    const char* message;
};

TEST_F(BatchFixture, SharingOptionsThatCannotBeUsedAreRefused) {
    const RefusalCase cases[] = {
        {{"--web-ready", "--base-url", "ftp://example.org/"}, "--base-url: must be an absolute"},
        {{"--web-ready", "--base-url", "example.org/photos"}, "--base-url: must be an absolute"},
        {{"--web-ready", "--base-url", "https://me:secret@example.org/"}, "without a user name"},
        {{"--web-ready", "--base-url", "https://example.org/?a=1"}, "without a query"},
        {{"--web-ready", "--base-url", ""}, "--base-url: must be an absolute"},
        {{"--base-url", "https://example.org/"}, "--base-url needs --web-ready"},
        {{"--details"}, "--details needs --web-ready"},
        {{"--web-ready", "--details", "--no-details"}, "excludes"},
        {{"--web-ready", "--base-url", "https://example.org/", "--no-base-url"}, "excludes"},
    };
    for (const RefusalCase& c : cases) {
        std::vector<std::string> arguments = {"generate"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(run(arguments), BatchCommand::kUsage) << c.message;
        EXPECT_THAT(m_err.str(), HasSubstr(c.message));
        EXPECT_FALSE(fs::exists(testweb())) << c.message;
    }
}

// Written into every fixture; none of it may reach any file of the gallery.
const std::vector<std::string> kPrivate = {
    "set Exif.GPSInfo.GPSLatitude 48/1 51/1 2400/100",
    "set Exif.GPSInfo.GPSLatitudeRef N",
    "set Exif.GPSInfo.GPSMapDatum SECRETDATUM",
    "set Exif.Photo.BodySerialNumber SN4711SECRET",
    "set Exif.Photo.LensSerialNumber LENS0815SECRET",
    "set Exif.Photo.CameraOwnerName Owner Secretname",
    "set Xmp.photoshop.City Secretville",
};

class SharedGalleryTest : public BatchFixture {
protected:
    SharedGalleryTest() {
        addBuiltModules({"vistrel_metadata.so", "vistrel_pictures.so"});
        fs::create_directories(m_source);
        const std::vector<std::pair<const char*, std::vector<std::string>>> fixtures = {
            {"camera.jpg",
             {"set Exif.Image.Make NIKON CORPORATION", "set Exif.Image.Model NIKON D750",
              "set Exif.Photo.FocalLength 50/1", "set Exif.Photo.ExposureTime 1/250",
              "set Exif.Photo.FNumber 28/10", "set Exif.Photo.ISOSpeedRatings 400",
              "set Exif.Photo.DateTimeOriginal 2024:06:01 14:03:22"}},
            {"hostile.jpg", {"set Exif.Image.Model <img src=x onerror=alert(1)>"}},
            {"silent.jpg", {}},
        };
        for (const auto& [name, commands] : fixtures) {
            std::vector<std::string> all = commands;
            all.insert(all.end(), kPrivate.begin(), kPrivate.end());
            makeTaggedJpeg(m_source / name, all, 64, 48);
        }
    }

    int generate(std::vector<std::string> options) {
        std::vector<std::string> arguments = {"generate", "--source", m_source.string(),
                                              "--keep-names", "--web-ready"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return run(arguments);
    }
    int regenerate(std::vector<std::string> options) {
        options.insert(options.begin(), {"regenerate", (testweb() / "test.pdx").string()});
        return run(options);
    }
    std::string page(const std::string& name) const { return readFile(testweb() / name); }

    // Every file of the gallery that holds text.
    void expectNowhere(const std::vector<std::string>& texts) const {
        for (const auto& [name, content] : snapshot(testweb())) {
            for (const std::string& text : texts) {
                EXPECT_THAT(content, Not(HasSubstr(text))) << name;
            }
        }
    }

    fs::path m_source = m_dir.path() / "shots";
};

TEST_F(SharedGalleryTest, DetailsAndAddressArePublishedAndNothingPrivate) {
    ASSERT_EQ(generate({"--details", "--base-url", "https://example.org/photos"}), 0)
        << m_err.str();
    EXPECT_THAT(page("camera.jpg.htm"),
                HasSubstr("<dl class=\"panel details\"><dt>Camera</dt><dd>NIKON D750</dd>"
                          "<dt>Focal length</dt><dd>50 mm</dd><dt>Exposure</dt><dd>1/250 s, "
                          "f/2.8</dd><dt>ISO</dt><dd>400</dd><dt>Taken</dt><dd>2024-06-01 "
                          "14:03</dd></dl>"));
    EXPECT_THAT(page("hostile.jpg.htm"), HasSubstr("<dd>&lt;img src=x onerror=alert(1)&gt;</dd>"));
    EXPECT_THAT(page("silent.jpg.htm"), Not(HasSubstr("<dl")));
    EXPECT_THAT(page("testalbum.js"), HasSubstr("[\"Camera\",\"NIKON D750\"]"));
    EXPECT_THAT(page("camera.jpg.htm"),
                HasSubstr("<link rel=\"canonical\" href=\"https://example.org/photos/"
                          "camera.jpg.htm\">"));
    EXPECT_THAT(page("camera.jpg.htm"),
                HasSubstr("<meta property=\"og:image\" content=\"https://example.org/photos/"
                          "web/camera.jpg\">"));
    EXPECT_THAT(page("sitemap.xml"),
                HasSubstr("<loc>https://example.org/photos/silent.jpg.htm</loc>"));
    expectNowhere({"<img src=x", "SECRETDATUM", "SN4711SECRET", "LENS0815SECRET", "Secretname",
                   "Secretville"});
    EXPECT_THAT(readFile(testweb() / "test.options"), HasSubstr("details=yes\n"));

    // Regenerate keeps both; it drops each when asked, and the sitemap goes with the address.
    ASSERT_EQ(regenerate({"--per-page", "6"}), 0) << m_err.str();
    EXPECT_THAT(page("camera.jpg.htm"), HasSubstr("<dt>Camera</dt>"));
    EXPECT_TRUE(fs::exists(testweb() / "sitemap.xml"));
    ASSERT_EQ(regenerate({"--no-base-url"}), 0) << m_err.str();
    EXPECT_FALSE(fs::exists(testweb() / "sitemap.xml"));
    EXPECT_THAT(page("camera.jpg.htm"), HasSubstr("<dt>Camera</dt>"));
    ASSERT_EQ(regenerate({"--no-details"}), 0) << m_err.str();
    expectNowhere({"NIKON D750", "<dl", "og:url", "canonical"});
}

TEST_F(SharedGalleryTest, WithoutDetailsTheCameraIsNamedNowhere) {
    ASSERT_EQ(generate({}), 0) << m_err.str();
    expectNowhere({"NIKON D750", "<dl", "\"details\":[", "onerror", "SN4711SECRET", "SECRETDATUM",
                   "Secretname", "Secretville", "og:url", "sitemap"});
    EXPECT_FALSE(fs::exists(testweb() / "sitemap.xml"));
}

// A gallery received from someone else names a theme folder of its own in its options file,
// and that theme's script is a link to the process's environment: regenerate uses no theme
// folder the user has not chosen on this machine, says why, and takes it once --theme names
// it; a link out of the theme is never read.
TEST_F(SharedGalleryTest, AReceivedGallerysThemeFolderIsUsedOnlyOnceChosen) {
    ASSERT_EQ(generate({}), 0) << m_err.str();
    const fs::path theme = testweb() / "mytheme";
    writeFile(theme / "style.css", "body{color:teal}");
    std::string options = page("test.options");
    options.replace(options.find("theme=modern"), 12, "theme=./mytheme");
    writeFile(testweb() / "test.options", options);
    const auto before = snapshot(testweb());

    EXPECT_EQ(regenerate({}), BatchCommand::kUsage);
    EXPECT_THAT(m_err.str(), HasSubstr("not chosen on this machine"));
    EXPECT_THAT(m_err.str(), HasSubstr("--theme \"" + theme.string() + "\""));
    EXPECT_EQ(snapshot(testweb()), before);

    fs::create_symlink("/proc/self/environ", theme / "navigation.js");
    EXPECT_EQ(regenerate({"--theme", theme.string()}), BatchCommand::kFailed);
    EXPECT_THAT(m_err.str(), HasSubstr("leads outside the folder"));
    fs::remove(theme / "navigation.js");
    EXPECT_EQ(snapshot(testweb()), before);

    ASSERT_EQ(regenerate({"--theme", theme.string()}), 0) << m_err.str();
    EXPECT_THAT(page("test0.htm"), HasSubstr("body{color:teal}"));
    // Chosen once, the folder is this machine's: the next run needs no --theme.
    ASSERT_EQ(regenerate({}), 0) << m_err.str();
    EXPECT_THAT(page("test0.htm"), HasSubstr("body{color:teal}"));
}

} // namespace
} // namespace vistrel
