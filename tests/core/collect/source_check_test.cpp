// The check before a new run, which the window and the batch command share: a source that
// would give no gallery is refused with words that say why, before anything is written.

#include "collect/source_check.h"
#include "common/image_kind.h"
#include "common/run_error.h"
#include "run/gallery_run.h"
#include "run/generation_settings.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::writeFile;

struct SourceCase {
    const char* name;
    std::vector<std::string> files; // in the source folder
    ImageKind kind;
    bool webReady;
    std::string expected; // after the folder's name; empty when the run may go on
};

TEST(SourceCheck, SaysWhyASourceWouldGiveNoGallery) {
    const std::string noneOfKind =
        " pictures. Choose a folder with such pictures or another picture type.";
    const SourceCase cases[] = {
        {"pictures of the kind", {"a.jpg"}, ImageKind::Jpg, false, ""},
        {"empty folder", {}, ImageKind::Jpg, false, "\" holds no JPG" + noneOfKind},
        {"other kinds only",
         {"a.jpg", "notes.txt"},
         ImageKind::Gif,
         false,
         "\" holds no GIF" + noneOfKind},
        {"all, nothing",
         {"notes.txt"},
         ImageKind::All,
         false,
         "\" holds no pictures of a type Vistrel can publish. Choose a folder with pictures."},
        // The kinds found are named, then the run's own reason.
        {"all, HEIC only",
         {"a.heic", "b.HEIF"},
         ImageKind::All,
         false,
         "\" holds no pictures but HEIC/HEIF ones. " + webReadyOnlyMessage("HEIC/HEIF")},
        {"all, BMP and HEIC only",
         {"a.heic", "b.bmp"},
         ImageKind::All,
         false,
         "\" holds no pictures but BMP and HEIC/HEIF ones. " +
             webReadyOnlyMessage("BMP and HEIC/HEIF")},
        {"all, HEIC with web-ready", {"a.heic"}, ImageKind::All, true, ""},
        {"all, HEIC beside a PNG", {"a.heic", "b.png"}, ImageKind::All, false, ""},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        fs::create_directories(dir.path() / "src");
        for (const std::string& file : c.files) {
            writeFile(dir.path() / "src" / file, file);
        }
        GenerationSettings settings;
        settings.setSourceFolder(dir.str("src"));
        settings.setPictureKind(c.kind);
        settings.setWebReady(c.webReady);
        const std::string problem = sourceFolderProblem(settings.request());
        EXPECT_EQ(problem, c.expected.empty() ? "" : "The folder \"" + dir.str("src") + c.expected);
    }
}

TEST(SourceCheck, AMissingFolderAndAFileAreToldApart) {
    test::TempDir dir;
    writeFile(dir.path() / "photo.jpg", "photo");
    GenerationSettings settings;
    settings.setPictureKind(ImageKind::Jpg);
    settings.setSourceFolder(dir.str("nowhere"));
    EXPECT_EQ(sourceFolderProblem(settings.request()), "The source folder \"" + dir.str("nowhere") +
                                                 "\" does not exist. Choose a folder of pictures.");
    settings.setSourceFolder(dir.str("photo.jpg"));
    EXPECT_EQ(sourceFolderProblem(settings.request()),
              "The source \"" + dir.str("photo.jpg") +
                  "\" is a file, not a folder. Choose a folder of pictures.");
    // Nothing chosen yet: validateSettings speaks of that.
    settings.setSourceFolder("");
    EXPECT_EQ(sourceFolderProblem(settings.request()), "");
}

// The check and the run give one reason for the kinds browsers may not show.
TEST(SourceCheck, TheWebReadyReasonIsTheRunsOwn) {
    for (const ImageKind kind : {ImageKind::Bmp, ImageKind::Heic}) {
        GenerationSettings settings;
        settings.applyStartupDefaults("/app");
        settings.setPictureKind(kind);
        try {
            GalleryRun::validateSettings(settings.request());
            ADD_FAILURE() << imageKindLabel(kind) << " without web-ready copies was taken";
        } catch (const SettingsError& error) {
            EXPECT_EQ(error.what(), webReadyOnlyMessage(imageKindLabel(kind)));
        }
    }
}

} // namespace
} // namespace vistrel
