// A source folder downloaded from someone else can carry links and special files: a run
// reads only regular files from inside it, leaves the rest out and says so, and never waits.

#include "collect/directory_listing.h"
#include "page_fixtures.h"
#include "run_fixture.h"

#include <gmock/gmock.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// A picture's metadata with nothing in it, so that captions come from the text files.
class BlankMetadata : public MetadataReader {
public:
    PictureMetadata read(const std::string&) override { return {}; }
};

class SourceFilesTest : public RunFixture {
protected:
    fs::path src() const { return m_dir.path() / "src"; }
    // A private file beside the source folder, such as a key in the home folder.
    fs::path secret() {
        const fs::path path = m_dir.path() / "home" / "secret.jpg";
        if (!fs::exists(path)) {
            writePicture(path, "private key");
        }
        return path;
    }
};

TEST_F(SourceFilesTest, ListingTakesRegularFilesAndLinksInsideAndLeavesOutTheRest) {
    writePicture(src() / "plain.jpg", "plain");
    writePicture(src() / "sub" / "deep.jpg", "deep");
    writePicture(src() / ".hidden.jpg", "hidden");
    fs::create_directory(src() / "folder.jpg");
    fs::create_symlink(src() / "plain.jpg", src() / "inside.jpg");
    fs::create_symlink("sub/deep.jpg", src() / "relative inside.jpg");
    fs::create_symlink(".hidden.jpg", src() / "to hidden.jpg");
    fs::create_symlink(src() / "sub", src() / "to folder.jpg");
    fs::create_symlink(secret(), src() / "outside.jpg");
    fs::create_symlink("../home/secret.jpg", src() / "relative outside.jpg");
    fs::create_symlink("/dev/zero", src() / "device.jpg");
    fs::create_symlink(src() / "gone.jpg", src() / "dangling.jpg");
    fs::create_symlink(src() / "loop.jpg", src() / "loop.jpg");
    makeFifo(src() / "pipe.jpg");
    fs::create_symlink(src() / "pipe.jpg", src() / "to pipe.jpg");
    makeSocket(src() / "socket.jpg");
    // The folder reached through a link of its own: its resolved path decides what is inside.
    fs::create_symlink(src(), m_dir.path() / "src-link");
    const std::string real = fs::canonical(src()).string();

    const HangGuard guard;
    for (const std::string& folder : {m_dir.str("src"), m_dir.str("src-link")}) {
        const SourceListing listing = listSourceFiles(folder, {"*.jpg"});
        std::vector<std::pair<std::string, std::string>> files;
        for (const SourceFile& file : listing.files) {
            files.emplace_back(file.name, file.path);
        }
        EXPECT_EQ(files, (std::vector<std::pair<std::string, std::string>>{
                             {"inside.jpg", real + "/plain.jpg"},
                             {"plain.jpg", folder + "/plain.jpg"},
                             {"relative inside.jpg", real + "/sub/deep.jpg"},
                             {"to hidden.jpg", real + "/.hidden.jpg"},
                         }))
            << folder;
        std::vector<std::tuple<std::string, LeftOutReason, std::string>> leftOut;
        for (const LeftOutFile& file : listing.leftOut) {
            leftOut.emplace_back(file.name, file.reason, file.detail);
        }
        const auto outside = LeftOutReason::LinkOutside;
        const auto special = LeftOutReason::NotRegular;
        EXPECT_EQ(leftOut, (std::vector<std::tuple<std::string, LeftOutReason, std::string>>{
                               {"dangling.jpg", outside, "leads nowhere"},
                               {"device.jpg", outside, "leads outside the folder"},
                               {"loop.jpg", outside, "loops"},
                               {"outside.jpg", outside, "leads outside the folder"},
                               {"pipe.jpg", special, "a FIFO"},
                               {"relative outside.jpg", outside, "leads outside the folder"},
                               {"socket.jpg", special, "a socket"},
                               {"to pipe.jpg", special, "a FIFO"},
                           }))
            << folder;
    }
}

TEST_F(SourceFilesTest, RunPublishesLinksInsideAndNamesWhatItLeftOut) {
    writePicture(src() / "a.jpg", "a");
    fs::create_symlink(src() / "a.jpg", src() / "b.jpg");
    fs::create_symlink(secret(), src() / "key.jpg");
    fs::create_symlink(src() / "gone.jpg", src() / "dangling.jpg");
    makeFifo(src() / "pipe.jpg");
    makeSocket(src() / "socket.jpg");
    m_settings.setKeepNames(Choice::On);
    GalleryRun gallery(m_settings, m_host, m_dir.str("app"));
    {
        const HangGuard guard;
        ASSERT_EQ(gallery.run(), RunOutcome::Finished);
    }
    EXPECT_EQ(gallery.pictureCount(), 2);
    EXPECT_EQ(site("a.jpg"), fakePicture("a"));
    EXPECT_EQ(site("b.jpg"), fakePicture("a"));
    EXPECT_FALSE(fs::is_symlink(m_dir.path() / "site" / "b.jpg"));
    for (const char* name : {"key.jpg", "dangling.jpg", "pipe.jpg", "socket.jpg"}) {
        EXPECT_FALSE(siteHas(name)) << name;
    }
    std::vector<std::pair<std::string, LeftOutReason>> leftOut;
    for (const LeftOutFile& file : gallery.leftOutFiles()) {
        leftOut.emplace_back(file.name, file.reason);
    }
    EXPECT_EQ(leftOut, (std::vector<std::pair<std::string, LeftOutReason>>{
                           {"dangling.jpg", LeftOutReason::LinkOutside},
                           {"key.jpg", LeftOutReason::LinkOutside},
                           {"pipe.jpg", LeftOutReason::NotRegular},
                           {"socket.jpg", LeftOutReason::NotRegular},
                       }));
    EXPECT_THAT(m_host.events,
                ::testing::Contains("message:Files left out:2 links to files outside the "
                                    "folder were left out: dangling.jpg, key.jpg. 2 files "
                                    "are not regular files and were left out: pipe.jpg, "
                                    "socket.jpg."));
    EXPECT_THAT(site("test.pdx"), Not(HasSubstr("key.jpg")));
}

// Caption files beside the pictures are read only from inside the source folder: a link to
// a private file would publish it, and a FIFO would hold the run and its lock forever.
TEST_F(SourceFilesTest, CaptionFilesAreReadOnlyWhenTheyAreRegularFilesInside) {
    writeFile(m_dir.path() / "home" / "secret.txt", "SECRET-TEXT");
    writeFile(src() / "notes" / "shared.txt", "Shared caption");
    struct Case {
        const char* picture;
        std::function<void(const fs::path&)> makeCaption; // given the caption file's path
        const char* caption;
    };
    const Case cases[] = {
        {"plain.jpg", [](const fs::path& p) { writeFile(p, "Plain caption"); }, "Plain caption"},
        {"inside.jpg",
         [&](const fs::path& p) { fs::create_symlink(src() / "notes" / "shared.txt", p); },
         "Shared caption"},
        {"outside.jpg",
         [&](const fs::path& p) { fs::create_symlink(m_dir.path() / "home" / "secret.txt", p); },
         "outside.jpg"},
        {"relative.jpg", [](const fs::path& p) { fs::create_symlink("../home/secret.txt", p); },
         "relative.jpg"},
        {"device.jpg", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "device.jpg"},
        {"environ.jpg", [](const fs::path& p) { fs::create_symlink("/proc/self/environ", p); },
         "environ.jpg"},
        {"pipe.jpg", [](const fs::path& p) { makeFifo(p); }, "pipe.jpg"},
        {"socket.jpg", [](const fs::path& p) { makeSocket(p); }, "socket.jpg"},
    };
    for (const Case& c : cases) {
        writePicture(src() / c.picture, c.picture);
        const std::string stem = fs::path(c.picture).stem().string();
        c.makeCaption(src() / (stem + ".txt"));
    }
    // NAME.jpg.txt comes first; one that is no regular file gives way to NAME.txt.
    makeFifo(src() / "plain.jpg.txt");
    m_settings.setCaptionSource(CaptionSource::Metadata);
    m_settings.setKeepNames(Choice::On);
    m_settings.setPicturesPerPage(PageLayout::Twelve);
    GalleryRun gallery(m_settings, m_host, m_dir.str("app"));
    gallery.setMetadataReader(std::make_unique<BlankMetadata>());
    const HangGuard guard;
    ASSERT_EQ(gallery.run(), RunOutcome::Finished);
    const std::string page = site("test1.htm");
    for (const Case& c : cases) {
        EXPECT_THAT(page, HasSubstr(twelveCaptionCell(c.picture, c.caption))) << c.picture;
    }
    // The secret's text and the environment reach no file the run wrote.
    for (const auto& [name, text] : snapshot(m_dir.path() / "site")) {
        EXPECT_THAT(text, Not(HasSubstr("SECRET-TEXT"))) << name;
        EXPECT_THAT(text, Not(HasSubstr("PATH="))) << name;
    }
}

// Where source and gallery are one folder, a file the run leaves out is still the user's:
// no copy takes its name.
TEST_F(SourceFilesTest, LeftOutFilesOfTheGalleryFolderKeepTheirNames) {
    writePicture(src() / "a.jpg", "a");
    writeFile(src() / "test0001.jpg", "the user's notes");
    makeFifo(src() / "test0002.jpg");
    m_settings.setDestinationFolder(m_dir.str("src"));
    const HangGuard guard;
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(readFile(src() / "test0001.jpg"), "the user's notes");
    EXPECT_EQ(fs::status(src() / "test0002.jpg").type(), fs::file_type::fifo);
    EXPECT_EQ(readFile(src() / "test0003.jpg"), fakePicture("a"));
}

} // namespace
} // namespace vistrel
