// Which files a run takes for each picture kind, and what the copies are called.

#include "collect/picture_metadata.h"
#include "make/picture_processor.h"
#include "run_fixture.h"

#include <gmock/gmock.h>
#include <vips/vips8>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Adds to RunFixture helpers that seed the src folder with fake pictures and list the site's
// numbered copies with what each holds, so one comparison checks both the names and which source
// each copy came from.
class PictureKindsRun : public RunFixture {
protected:
    void addFiles(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The file's own name is passed as its content too, so a copy can be traced back to
            // its source by what it holds.
            writePicture(m_dir.path() / "src" / name, name);
        }
    }
    // What the copy of the source file `name` holds.
    static std::string held(const std::string& name) { return fakePicture(name, name); }
    // The copies the project names, with the file each holds.
    std::vector<std::pair<std::string, std::string>> copies() {
        std::vector<std::pair<std::string, std::string>> found;
        for (const std::string& name : fileNames(m_dir.path() / "site")) {
            // Keeps the numbered copies that start with test0 and drops any .htm page among them,
            // in the order fileNames gives.
            if (name.starts_with("test0") && !name.ends_with(".htm")) {
                found.emplace_back(name, site(name));
            }
        }
        return found;
    }
};

TEST_F(PictureKindsRun, AllPicturesTakesEveryKindOnceWithItsOwnExtension) {
    addFiles({"a.jpg", "b.JPEG", "c.png", "d.webp", "e.GIF", "f.avif", "g.bmp", "h.heic", "i.heif",
              "notes.txt"});
    m_settings.setPictureKind(ImageKind::All);
    // b.JPEG comes out as test0002.jpg and e.GIF as test0005.gif, so extensions are lowercased and
    // JPEG is shortened to jpg; the numbering runs only over the files taken, leaving out g.bmp,
    // the HEIC and HEIF files and notes.txt.
    ASSERT_EQ(run(), RunOutcome::Finished);
    // Without web-ready copies the kinds browsers may not show stay out.
    EXPECT_EQ(copies(), (std::vector<std::pair<std::string, std::string>>{
                            {"test0001.jpg", held("a.jpg")},
                            {"test0002.jpg", held("b.JPEG")},
                            {"test0003.png", held("c.png")},
                            {"test0004.webp", held("d.webp")},
                            {"test0005.gif", held("e.GIF")},
                            {"test0006.avif", held("f.avif")},
                        }));
    // The page points at the AVIF copy by its numbered name and extension.
    EXPECT_THAT(site("test3.htm"), HasSubstr("<img src=test0006.avif "));
}

TEST_F(PictureKindsRun, EachKindTakesItsOwnFiles) {
    // Every kind is present once, so each single-kind run must pick exactly one file; c.WebP
    // checks that the match ignores case.
    addFiles({"a.jpg", "b.png", "c.WebP", "d.avif", "e.heic", "f.HEIF", "g.gif"});
    const std::vector<std::pair<ImageKind, std::string>> cases = {
        {ImageKind::Png, "b.png"},
        {ImageKind::Webp, "c.WebP"},
        {ImageKind::Avif, "d.avif"},
    };
    for (const auto& [kind, source] : cases) {
        // Emptied before each kind so that copies() sees only this run's output; otherwise the
        // previous kind's test0001 file would still be listed.
        fs::remove_all(m_dir.path() / "site");
        fs::create_directory(m_dir.path() / "site");
        m_settings.setPictureKind(kind);
        ASSERT_EQ(run(), RunOutcome::Finished) << imageKindLabel(kind);
        // Numbering restarts at test0001 on each run, and the extension comes from the kind, not
        // from the source's spelling.
        EXPECT_EQ(copies(), (std::vector<std::pair<std::string, std::string>>{
                                {"test0001." + imageKindExtension(kind), held(source)}}))
            << imageKindLabel(kind);
    }
}

TEST_F(PictureKindsRun, KindsBrowsersMayNotShowNeedWebReadyCopies) {
    addFiles({"a.bmp", "b.heic"});
    for (const ImageKind kind : {ImageKind::Bmp, ImageKind::Heic}) {
        m_settings.setPictureKind(kind);
        // Each kind must throw a SettingsError that names the kind and the web-ready option; a
        // normal return counts as a failure.
        try {
            run();
            ADD_FAILURE() << imageKindLabel(kind) << " ran without web-ready copies";
        } catch (const SettingsError& error) {
            EXPECT_THAT(error.what(), HasSubstr(imageKindLabel(kind) + " pictures"));
            EXPECT_THAT(error.what(), HasSubstr("web-ready"));
        }
    }
    // Nothing reaches the site for either kind, so the settings are refused before any copy is
    // written.
    EXPECT_TRUE(fileNames(m_dir.path() / "site").empty());
}

// Real pictures of each kind through the real decoder; HEIC only where the installed libheif
// can write it.
TEST_F(PictureKindsRun, WebReadyRunConvertsEveryKind) {
    auto processor = makeVipsPictureProcessor(1);
    const vips::VImage image =
        vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)) + 120;
    const fs::path src = m_dir.path() / "src";
    image.write_to_file((src / "a.jpg").c_str());
    image.write_to_file((src / "b.png").c_str());
    image.write_to_file((src / "c.webp").c_str());
    image.write_to_file((src / "d.bmp").c_str(), vips::VImage::option());
    std::vector<std::string> expected = {"a.jpg", "b.png", "c.webp", "d.bmp"};
    // Whether HEIC can be written depends on the libvips build; when it throws, e.heic stays out
    // of expected and the run is checked without it.
    try {
        image.write_to_file((src / "e.heic").c_str());
        expected.push_back("e.heic");
    } catch (const vips::VError& error) {
        std::cout << "[  SKIPPED ] HEIC row: this libvips cannot write HEIC: " << error.what()
                  << '\n';
    }
    m_settings.setWebReady(true);
    m_settings.setPublishOriginals(true);
    // The copies are what this test is about; cleaning the originals is tested on its own.
    m_settings.setKeepLocation(true);
    m_settings.setPictureKind(ImageKind::All);
    m_settings.setKeepNames(Choice::On);
    GalleryRun galleryRun(m_settings, m_host, m_dir.str("app"));
    galleryRun.setPictureProcessor(std::move(processor));
    galleryRun.setMetadataReader(makeExiv2MetadataReader());
    ASSERT_EQ(galleryRun.run(), RunOutcome::Finished);
    // Every written file, BMP and HEIC included, must be taken, and the picture count must match
    // the files written.
    EXPECT_TRUE(galleryRun.leftOutFiles().empty());
    EXPECT_EQ(galleryRun.pictureCount(), static_cast<int>(expected.size()));
    for (const std::string& name : expected) {
        // The stem is the name up to its first dot, so d.bmp gives d; every kind, whatever its
        // source format, needs a JPEG web copy and a WebP thumbnail under that stem.
        const std::string stem = name.substr(0, name.find('.'));
        EXPECT_TRUE(siteHas(name)) << name;
        EXPECT_TRUE(siteHas("web/" + stem + ".jpg")) << name;
        EXPECT_TRUE(siteHas("thumbs/" + stem + ".webp")) << name;
    }
}

} // namespace
} // namespace vistrel
