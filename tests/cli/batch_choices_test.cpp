// What the batch command does with the choices of web-ready galleries, the layout a gallery
// keeps, and the sources it refuses: always before anything is written.

#include "batch_fixture.h"
#include "test_clips.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;
using test::writePicture;

// Adds options to BatchFixture, so tests can read the choices a run stored with a gallery.
class BatchChoicesTest : public test::BatchFixture {
protected:
    // The tests look in this text for consecutive lines such as
    // "originals=no\nkeep-location=no\n", so they depend on the order in which the lines are
    // stored.
    std::string options(const std::string& folder) const {
        return readFile(m_dir.path() / folder / "test.options");
    }
};

// One refused command line, and the text that must follow "vistrel: " in the error output.
struct RefusalCase {
    std::vector<std::string> arguments;
    std::string message;
};

TEST_F(BatchChoicesTest, OptionsWithoutAUseAreRefusedNamingWhatIsMissing) {
    // The classic gallery is written first so that the regenerate cases have a project to name.
    ASSERT_EQ(run({"generate"}), 0) << m_err.str();
    const std::string classic = (testweb() / "test.pdx").string();
    // A web-ready gallery that publishes no originals.
    fs::copy(testweb(), m_dir.path() / "web");
    // This overwrites the copy's stored choices: web-ready with no originals. The regenerate cases
    // on it then show that a stored web-ready choice lets --no-originals and --keep-location
    // through to their own checks. They also show that --classic takes that choice away again.
    writeFile(m_dir.path() / "web" / "test.options", "web-ready=yes\noriginals=no\n");
    const std::string web = m_dir.str("web/test.pdx");
    const RefusalCase cases[] = {
        {{"generate", "--no-originals"}, "--no-originals needs --web-ready"},
        {{"generate", "--originals"}, "--originals needs --web-ready"},
        {{"generate", "--originals", "--keep-location"}, "--originals needs --web-ready"},
        {{"generate", "--keep-location"}, "--keep-location needs --web-ready"},
        {{"generate", "--display-size", "800"}, "--display-size needs --web-ready"},
        {{"generate", "--max-pixels", "1000"}, "--max-pixels needs --web-ready"},
        {{"generate", "--web-format", "webp"}, "--web-format needs --web-ready"},
        {{"generate", "--videos"}, "--videos needs --web-ready"},
        {{"generate", "--web-ready", "--keep-location"}, "--keep-location needs --originals"},
        {{"generate", "--web-ready", "--no-originals", "--keep-location"},
         "--keep-location needs --originals"},
        {{"regenerate", classic, "--display-size", "800"}, "--display-size needs --web-ready"},
        {{"regenerate", classic, "--originals"}, "--originals needs --web-ready"},
        {{"regenerate", classic, "--max-pixels", "9"}, "--max-pixels needs --web-ready"},
        {{"regenerate", classic, "--web-format", "avif"}, "--web-format needs --web-ready"},
        {{"regenerate", web, "--classic", "--no-originals"}, "--no-originals needs --web-ready"},
        {{"regenerate", web, "--keep-location"}, "--keep-location needs --originals"},
        {{"regenerate", web, "--no-originals", "--keep-location"},
         "--keep-location needs --originals"},
    };
    // The snapshot is taken after setup, so the comparison after the loop catches any file a
    // refused run writes or changes.
    const auto before = test::snapshot(m_dir.path());
    for (const RefusalCase& c : cases) {
        // Failures are labelled by command and last argument, for example "generate 800" for the
        // display size case.
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        // A refused option exits with 2, the usage error status.
        EXPECT_EQ(run(c.arguments), 2);
        EXPECT_NE(m_err.str().find("vistrel: " + c.message), std::string::npos) << m_err.str();
    }
    EXPECT_EQ(test::snapshot(m_dir.path()), before);
    // With a use, the same options are taken.
    EXPECT_EQ(run({"regenerate", classic, "--web-ready", "--display-size", "800", "--classic"}), 2);
    // A plain layout option on the classic gallery is accepted, so the refusals come from the
    // options themselves and not from the gallery.
    EXPECT_EQ(run({"regenerate", classic, "--per-page", "6"}), 0) << m_err.str();
}

// Originals carry places and serial numbers: a gallery publishes them, and keeps their
// place, only as asked, and regenerating keeps or changes what it stored.
TEST_F(BatchChoicesTest, OriginalsAndTheirPlaceAreStoredAndChangedByRegenerate) {
    // The web-ready runs here go through the built picture and metadata modules, loaded as a
    // command-line run loads them.
    addBuiltModules({"vistrel_pictures.so", "vistrel_metadata.so"});
    fs::create_directories(m_dir.path() / "shots");
    for (const char* name : {"a.jpg", "b.jpg"}) {
        test::makeJpeg(m_dir.path() / "shots" / name);
    }
    // Neither originals nor location is asked for, so both are stored as no.
    ASSERT_EQ(run({"generate", "--source", m_dir.str("shots"), "--dest", m_dir.str("site"),
                   "--web-ready", "--display-size", "64"}),
              0)
        << m_err.str();
    EXPECT_NE(options("site").find("originals=no\nkeep-location=no\n"), std::string::npos);
    // --overwrite is needed because the site already holds a gallery.
    ASSERT_EQ(
        run({"generate", "--source", m_dir.str("shots"), "--dest", m_dir.str("site"), "--web-ready",
             "--originals", "--keep-location", "--max-pixels", "100000", "--overwrite"}),
        0)
        << m_err.str();
    EXPECT_NE(options("site").find("originals=yes\nkeep-location=yes\n"), std::string::npos);

    struct Step {
        std::vector<std::string> options;
        const char* stored;
    };
    // The steps run in order on one gallery, each starting from what the one before stored. No
    // options keep both choices. --no-originals turns both off. --originals alone brings the
    // originals back without their place, until --keep-location asks for it again. --max-pixels
    // leaves both as they were.
    const Step steps[] = {
        {{}, "originals=yes\nkeep-location=yes\n"},
        {{"--no-originals"}, "originals=no\nkeep-location=no\n"},
        // Published again, the originals lose their place unless it is asked for anew.
        {{"--originals"}, "originals=yes\nkeep-location=no\n"},
        {{"--keep-location"}, "originals=yes\nkeep-location=yes\n"},
        {{"--max-pixels", "50"}, "originals=yes\nkeep-location=yes\n"},
    };
    for (const Step& step : steps) {
        std::vector<std::string> arguments = {"regenerate", m_dir.str("site/test.pdx")};
        arguments.insert(arguments.end(), step.options.begin(), step.options.end());
        SCOPED_TRACE(step.options.empty() ? "no options" : step.options.front());
        ASSERT_EQ(run(arguments), 0) << m_err.str();
        EXPECT_NE(options("site").find(step.stored), std::string::npos) << options("site");
        // The second generate named no display size; every regeneration must keep web-ready on
        // with a display size of 1600.
        EXPECT_NE(options("site").find("web-ready=yes\ndisplay-size=1600\n"), std::string::npos);
    }
}

// The display copies' format is stored with the gallery; regenerating keeps it or, asked,
// makes the copies anew in another and removes the old ones.
TEST_F(BatchChoicesTest, TheDisplayFormatIsStoredAndChangedByRegenerate) {
    addBuiltModules({"vistrel_pictures.so", "vistrel_metadata.so"});
    fs::create_directories(m_dir.path() / "shots");
    test::makeJpeg(m_dir.path() / "shots" / "a.jpg");
    // --keep-names keeps the display copy named after a.jpg, so each format's copy is a.webp,
    // a.avif or a.jpg.
    ASSERT_EQ(run({"generate", "--source", m_dir.str("shots"), "--dest", m_dir.str("site"),
                   "--web-ready", "--keep-names", "--web-format", "webp"}),
              0)
        << m_err.str();
    struct Step {
        std::vector<std::string> options;
        const char* stored;
        const char* display;
        const char* gone;
    };
    // Each change of format must leave the new copy and remove the previous one. A step without a
    // format, such as --per-page, keeps the stored one.
    const Step steps[] = {
        {{}, "web-format=webp\n", "web/a.webp", "web/a.jpg"},
        {{"--web-format", "avif"}, "web-format=avif\n", "web/a.avif", "web/a.webp"},
        {{"--per-page", "6"}, "web-format=avif\n", "web/a.avif", "web/a.webp"},
        {{"--web-format", "jpeg"}, "web-format=jpeg\n", "web/a.jpg", "web/a.avif"},
    };
    for (const Step& step : steps) {
        std::vector<std::string> arguments = {"regenerate", m_dir.str("site/test.pdx")};
        arguments.insert(arguments.end(), step.options.begin(), step.options.end());
        SCOPED_TRACE(step.options.empty() ? "no options" : step.options.back());
        ASSERT_EQ(run(arguments), 0) << m_err.str();
        EXPECT_NE(options("site").find(step.stored), std::string::npos) << options("site");
        EXPECT_TRUE(fs::exists(m_dir.path() / "site" / step.display));
        EXPECT_FALSE(fs::exists(m_dir.path() / "site" / step.gone));
        // The thumbnail stays a.webp in every step, whatever format the display copies use.
        EXPECT_TRUE(fs::exists(m_dir.path() / "site" / "thumbs" / "a.webp"));
    }
}

// Clips are published as asked and stored with the gallery, which regenerating keeps; one
// that cannot be read is named in the closing line.
TEST_F(BatchChoicesTest, VideosAreStoredAndAnUnreadableClipIsNamedInTheClosingLine) {
    addBuiltModules({"vistrel_pictures.so", "vistrel_metadata.so", "vistrel_video.so"});
    fs::create_directories(m_dir.path() / "shots");
    test::makeJpeg(m_dir.path() / "shots" / "a.jpg");
    // The clip's extension is upper case, yet its published copy is web/b.mp4. The truncated clip
    // cannot be read.
    test::makeClip(m_dir.path() / "shots" / "b.MP4", test::ClipKind::SmallH264);
    test::makeClip(m_dir.path() / "shots" / "c.mp4", test::ClipKind::Truncated);
    ASSERT_EQ(run({"generate", "--source", m_dir.str("shots"), "--dest", m_dir.str("site"),
                   "--web-ready", "--videos", "--keep-names"}),
              0)
        << m_err.str();
    EXPECT_NE(options("site").find("videos=yes\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(m_dir.path() / "site" / "web" / "b.mp4"));
    // The unreadable clip is not counted among the clips; a separate sentence names it.
    EXPECT_NE(m_err.str().find("Done: 1 pictures and 1 video clip, "), std::string::npos)
        << m_err.str();
    EXPECT_NE(m_err.str().find("1 video clip could not be read and was left out: c.mp4."),
              std::string::npos)
        << m_err.str();

    // Regenerating with only a layout option keeps videos=yes and the clip. The table of contents
    // then marks an entry as a video.
    ASSERT_EQ(run({"regenerate", m_dir.str("site/test.pdx"), "--per-page", "6"}), 0) << m_err.str();
    EXPECT_NE(options("site").find("videos=yes\n"), std::string::npos) << options("site");
    EXPECT_TRUE(fs::exists(m_dir.path() / "site" / "web" / "b.mp4"));
    EXPECT_NE(readFile(m_dir.path() / "site" / "test0.htm").find("data-kind=\"video\""),
              std::string::npos);
}

struct SourceCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message; // what the window says too, after "vistrel: "
};

TEST_F(BatchChoicesTest, SourcesThatGiveNoGalleryAreRefusedBeforeAnythingIsWritten) {
    // The folder holds only a text file, so it has no pictures of the default JPG kind.
    fs::create_directories(m_dir.path() / "empty");
    writeFile(m_dir.path() / "empty" / "notes.txt", "notes");
    // The only pictures here are HEIC and BMP files, which --kind all without web-ready cannot
    // publish.
    for (const char* name : {"a.heic", "b.bmp"}) {
        writeFile(m_dir.path() / "phone" / name, name);
    }
    writeFile(m_dir.path() / "photo.jpg", "photo");
    const std::string waitingKinds = "BMP and HEIC/HEIF";
    const SourceCase cases[] = {
        {"no picture of the kind",
         {"--source", m_dir.str("empty")},
         "The folder \"" + m_dir.str("empty") +
             "\" holds no JPG pictures. Choose a folder with such pictures or another picture "
             "type."},
        {"all, without web-ready",
         {"--source", m_dir.str("phone"), "--kind", "all"},
         "The folder \"" + m_dir.str("phone") + "\" holds no pictures but " + waitingKinds +
             " ones. " + waitingKinds +
             " pictures are not shown by every browser, so they are published only as "
             "web-ready copies. Turn on web-ready pictures, or choose another picture type."},
        {"a file",
         {"--source", m_dir.str("photo.jpg")},
         "The source \"" + m_dir.str("photo.jpg") +
             "\" is a file, not a folder. Choose a folder of pictures."},
        {"nothing there",
         {"--source", m_dir.str("nowhere")},
         "The source folder \"" + m_dir.str("nowhere") +
             "\" does not exist. Choose a folder of pictures."},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // --dest comes first, and each case's own options follow it.
        std::vector<std::string> arguments = {"generate", "--dest", m_dir.str("site")};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(run(arguments), 1);
        // The error output must be exactly one line: the message after the program's prefix.
        EXPECT_EQ(m_err.str(), "vistrel: " + c.message + "\n");
        // No case may create the destination folder.
        EXPECT_FALSE(fs::exists(m_dir.path() / "site"));
    }
}

TEST_F(BatchChoicesTest, AlbumsTakeTheirPicturesFromSubFoldersAndTheGalleryKeepsThem) {
    writePicture(m_dir.path() / "trips" / "2024" / "a.jpg", "a");
    writePicture(m_dir.path() / "trips" / "2025" / "b.jpg", "b");
    const std::vector<std::string> generate = {"generate", "--source", m_dir.str("trips"), "--dest",
                                               m_dir.str("site")};
    // Without albums the top folder holds nothing to publish.
    EXPECT_EQ(run(generate), 1);
    EXPECT_THAT(m_err.str(), ::testing::HasSubstr("holds no JPG pictures"));
    // The error stream is cleared so that the next run's output can be read alone.
    m_err.str("");

    std::vector<std::string> albums = generate;
    albums.push_back("--albums");
    ASSERT_EQ(run(albums), 0) << m_err.str();
    // With --albums each sub-folder becomes a folder of the site with its own numbering: b.jpg,
    // the only picture in 2025, becomes test0001.jpg there.
    EXPECT_TRUE(fs::exists(m_dir.path() / "site" / "2025" / "test0001.jpg"));
    // Regenerating keeps albums=yes, and the 2024 album's page shows that album's own first
    // picture.
    ASSERT_EQ(run({"regenerate", m_dir.str("site/test.pdx"), "--per-page", "6"}), 0) << m_err.str();
    EXPECT_THAT(readFile(m_dir.path() / "site" / "test.options"),
                ::testing::HasSubstr("albums=yes\n"));
    EXPECT_THAT(readFile(m_dir.path() / "site" / "2024" / "test1.htm"),
                ::testing::HasSubstr("test0001.jpg"));
}

TEST_F(BatchChoicesTest, ADestinationThatCannotBeWrittenIsRefusedBeforeTheRun) {
    // /proc takes no new file whoever asks.
    EXPECT_EQ(run({"generate", "--dest", "/proc"}), 1);
    // The refusal names the destination in quotes.
    EXPECT_THAT(m_err.str(), ::testing::HasSubstr("\"/proc\" cannot be written to"));
}

// Regenerating without --per-page or --scale lays the gallery out as it is; each option
// changes its part of the layout, which the next regeneration keeps.
TEST_F(BatchChoicesTest, RegenerateKeepsTheGallerysLayoutUnlessToldOtherwise) {
    // The layout starts at 12 pictures a page and half scale.
    ASSERT_EQ(run({"generate", "--per-page", "12", "--scale", "0.5"}), 0) << m_err.str();
    struct Step {
        std::vector<std::string> options;
        const char* perPage;
        const char* box; // the pictures' size on the gallery page
    };
    // The picture box depends on per-page and scale: 12 at 0.5 gives 125 by 94, 6 at 0.5 gives 184
    // by 138, 6 at 1 gives 367 by 275, and 2 at 1 gives 505 by 379. Each step without options
    // repeats the previous sizes.
    const Step steps[] = {
        {{}, "12", "width=\"125\" height=\"94\""},
        {{"--per-page", "6"}, "6", "width=\"184\" height=\"138\""},
        {{}, "6", "width=\"184\" height=\"138\""},
        {{"--scale", "1"}, "6", "width=\"367\" height=\"275\""},
        {{}, "6", "width=\"367\" height=\"275\""},
        {{"--per-page", "2"}, "2", "width=\"505\" height=\"379\""},
    };
    for (const Step& step : steps) {
        std::vector<std::string> arguments = {"regenerate", (testweb() / "test.pdx").string()};
        arguments.insert(arguments.end(), step.options.begin(), step.options.end());
        // Steps with options are labelled by the option and its value, which are the third and
        // fourth arguments.
        SCOPED_TRACE(arguments.size() == 2 ? "no options" : arguments[2] + " " + arguments[3]);
        ASSERT_EQ(run(arguments), 0) << m_err.str();
        EXPECT_NE(readFile(testweb() / "test1.htm").find(step.box), std::string::npos);
        // The per-page count is stored in the project as a quoted field, for example ,"6",.
        EXPECT_NE(readFile(testweb() / "test.pdx").find(",\"" + std::string(step.perPage) + "\","),
                  std::string::npos);
    }
    // Back at the defaults, the options file says so for the next opening.
    EXPECT_NE(readFile(testweb() / "test.options").find("per-page=2\nscale=1\n"),
              std::string::npos);
}

} // namespace
} // namespace vistrel
