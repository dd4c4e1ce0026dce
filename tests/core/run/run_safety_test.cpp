// What a run may never do to files that are not its to change: the earlier gallery when the
// run fails or is killed, the user's source pictures, files that planted links point at, and
// a gallery another run is writing.

#include "page_fixtures.h"
#include "run_fixture.h"
#include "store/gallery_lock.h"
#include "store/staging_area.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

class RunSafetyTest : public RunFixture {
protected:
    std::map<std::string, std::string> siteFiles() { return snapshot(m_dir.path() / "site"); }
    bool leftovers() const {
        return siteHas(StagingArea::kFolderName) || siteHas(GalleryLock::kFileName);
    }
};

// A host that stops the run as the second picture is being copied.
class FailingHost : public ScriptedHost {
public:
    void collectionProgress(int copied, int listed) override {
        ScriptedHost::collectionProgress(copied, listed);
        if (copied == 2) {
            failure();
        }
    }
    std::function<void()> failure = [] { throw RunError("stopped", "", "stopped"); };
};

TEST_F(RunSafetyTest, FailedRunLeavesTheEarlierGalleryAsItWas) {
    addPictures(3);
    ASSERT_EQ(run(), RunOutcome::Finished);
    const auto before = siteFiles();
    // The second run's pictures would all differ from the first's.
    for (int i = 1; i <= 3; ++i) {
        writePicture(m_dir.path() / "src" / ("pic0" + std::to_string(i) + ".jpg"), "new");
    }
    m_settings.setPicturesPerPage(PageLayout::Six);
    FailingHost host;
    EXPECT_THROW(GalleryRun(m_settings, host, m_dir.str("app")).run(), RunError);
    EXPECT_EQ(siteFiles(), before);
    EXPECT_FALSE(leftovers());
    // The lock went with the run: the next one goes through.
    EXPECT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(site("test0001.jpg"), fakePicture("new"));
}

// A stop asked for while a run copies or places pictures ends it after that file, leaving
// the gallery as a failure does, and the host is polled no more.
TEST_F(RunSafetyTest, StoppedRunLeavesTheEarlierGalleryAsItWas) {
    class StoppingHost : public ScriptedHost {
    public:
        bool stopRequested() override {
            ++polls;
            return polls == stopAt;
        }
        int polls = 0;
        int stopAt = 0;
    };
    addPictures(3);
    ASSERT_EQ(run(), RunOutcome::Finished);
    const auto before = siteFiles();
    m_settings.setPicturesPerPage(PageLayout::Six);
    // The first poll follows the first copied picture; the fourth comes as the first
    // picture is placed on its page.
    for (const int stopAt : {1, 4}) {
        StoppingHost host;
        host.stopAt = stopAt;
        EXPECT_THROW(GalleryRun(m_settings, host, m_dir.str("app")).run(), RunStopped);
        EXPECT_EQ(host.polls, stopAt);
        EXPECT_EQ(siteFiles(), before);
        EXPECT_FALSE(leftovers());
    }
    // Into an empty folder too.
    fs::remove_all(m_dir.path() / "site");
    fs::create_directories(m_dir.path() / "site");
    StoppingHost host;
    host.stopAt = 2;
    EXPECT_THROW(GalleryRun(m_settings, host, m_dir.str("app")).run(), RunStopped);
    EXPECT_TRUE(fs::is_empty(m_dir.path() / "site"));
}

// A gallery folder that held nothing is written straight into; a failed run leaves it empty.
TEST_F(RunSafetyTest, FailedRunIntoAnEmptyFolderLeavesItEmpty) {
    addPictures(3);
    FailingHost host;
    EXPECT_THROW(GalleryRun(m_settings, host, m_dir.str("app")).run(), RunError);
    EXPECT_TRUE(fileNames(m_dir.path() / "site").empty());
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(site("test0003.jpg"), fakePicture("pic03.jpg"));
    EXPECT_FALSE(leftovers());
}

TEST_F(RunSafetyTest, KilledRunLeavesTheEarlierGalleryAndTheNextRunClearsUp) {
    addPictures(3);
    ASSERT_EQ(run(), RunOutcome::Finished);
    const auto before = siteFiles();
    writePicture(m_dir.path() / "src" / "pic01.jpg", "new");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FailingHost host;
        host.failure = [] { raise(SIGKILL); };
        GalleryRun(m_settings, host, m_dir.str("app")).run();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto after = siteFiles();
    // What the killed run had staged is hidden away; nothing of the gallery changed.
    std::erase_if(after, [](const auto& file) {
        return file.first.starts_with(StagingArea::kFolderName) ||
               file.first == GalleryLock::kFileName;
    });
    EXPECT_EQ(after, before);
    EXPECT_TRUE(siteHas(StagingArea::kFolderName));
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(site("test0001.jpg"), fakePicture("new"));
    EXPECT_FALSE(leftovers());
}

TEST_F(RunSafetyTest, SecondRunOnTheSameGalleryIsRefusedAtOnce) {
    addPictures(2);
    ASSERT_EQ(run(), RunOutcome::Finished);
    const auto before = siteFiles();
    class NestingHost : public ScriptedHost {
    public:
        std::function<void()> during;
        void pagesStarted(int count) override {
            ScriptedHost::pagesStarted(count);
            during();
        }
    } host;
    bool refused = false;
    host.during = [&] {
        GenerationSettings other;
        other.applyStartupDefaults(m_dir.str("app"));
        other.setSourceFolder(m_dir.str("src"));
        other.setDestinationFolder(m_dir.str("site"));
        ScriptedHost otherHost;
        try {
            GalleryRun(other, otherHost, m_dir.str("app")).run();
        } catch (const GalleryBusyError& error) {
            refused = true;
            EXPECT_NE(std::string(error.what()).find("Another run is writing this gallery"),
                      std::string::npos);
            // Refused before the window was touched.
            EXPECT_TRUE(otherHost.events.empty());
        }
    };
    m_settings.setPicturesPerPage(PageLayout::Six);
    ASSERT_EQ(GalleryRun(m_settings, host, m_dir.str("app")).run(), RunOutcome::Finished);
    EXPECT_TRUE(refused);
    EXPECT_NE(siteFiles(), before);
    EXPECT_FALSE(leftovers());
}

TEST_F(RunSafetyTest, PlantedLinksAreReplacedNeverWrittenThrough) {
    addPictures(3);
    ASSERT_EQ(run(), RunOutcome::Finished);
    writeFile(m_dir.path() / "victim" / "file", "precious");
    const fs::path victim = m_dir.path() / "victim" / "file";
    for (const char* name : {"test1.htm", "test0.htm", "test.pdx", "test0001.jpg", "Image2.jpg",
                             "tfile.dat", ".test.pdx.tmp"}) {
        fs::remove(m_dir.path() / "site" / name);
        fs::create_symlink(victim, m_dir.path() / "site" / name);
    }
    // A link planted as the staging folder is removed, not followed into.
    fs::create_symlink(m_dir.path() / "victim", m_dir.path() / "site" / StagingArea::kFolderName);
    ASSERT_EQ(run(), RunOutcome::Finished);
    m_settings.setModifyExisting(Choice::On);
    m_settings.setSelectedProject("test.pdx");
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(fileNames(m_dir.path() / "victim"), std::vector<std::string>{"file"});
    for (const char* name : {"test1.htm", "test0.htm", "test.pdx", "test0001.jpg", "Image2.jpg"}) {
        EXPECT_FALSE(fs::is_symlink(m_dir.path() / "site" / name)) << name;
    }
    // A planted lock file stops the run rather than being written through.
    fs::create_symlink(victim, m_dir.path() / "site" / GalleryLock::kFileName);
    EXPECT_THROW(run(), RunError);
    EXPECT_EQ(readFile(victim), "precious");
}

TEST_F(RunSafetyTest, SourceFilesInTheGalleryFolderAreNeverWritten) {
    // The user's own test0001.jpg sits in the folder the gallery is made in.
    writePicture(m_dir.path() / "src" / "a.jpg", "a");
    writePicture(m_dir.path() / "src" / "test0001.jpg", "user's test0001");
    m_settings.setDestinationFolder(m_dir.str("src"));
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(readFile(m_dir.path() / "src" / "a.jpg"), fakePicture("a"));
    EXPECT_EQ(readFile(m_dir.path() / "src" / "test0001.jpg"), fakePicture("user's test0001"));
    const std::string page = readFile(m_dir.path() / "src" / "test1.htm");
    EXPECT_NE(page.find(captionLine("test0002.jpg", "test0002.jpg")), std::string::npos);
    EXPECT_NE(page.find(captionLine("test0003.jpg", "test0003.jpg")), std::string::npos);
    // Numbers held by the user's files are passed over.
    EXPECT_EQ(readFile(m_dir.path() / "src" / "test0002.jpg"), fakePicture("a"));
    EXPECT_EQ(readFile(m_dir.path() / "src" / "test0003.jpg"), fakePicture("user's test0001"));

    // Again: the copies the project names are the gallery's own, not new pictures.
    const auto before = snapshot(m_dir.path() / "src");
    m_host = ScriptedHost();
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(snapshot(m_dir.path() / "src"), before);
}

TEST_F(RunSafetyTest, KeptNamesOfTheGallerysOwnImagesGetAFreeName) {
    for (const char* name : {"image2.jpg", "Image2.jpg", "zebra.jpg"}) {
        writePicture(m_dir.path() / "src" / name, std::string("picture ") + name);
    }
    m_settings.setKeepNames(Choice::On);
    GalleryRun gallery(m_settings, m_host, m_dir.str("app"));
    ASSERT_EQ(gallery.run(), RunOutcome::Finished);
    EXPECT_EQ(site("image2.jpg"), "image2.jpg"); // the background, from the app folder
    EXPECT_EQ(site("Image2.jpg"), "image2.jpg");
    EXPECT_EQ(site("image2-1.jpg"), fakePicture("picture image2.jpg"));
    EXPECT_EQ(site("Image2-1.jpg"), fakePicture("picture Image2.jpg"));
    EXPECT_EQ(site("zebra.jpg"), fakePicture("picture zebra.jpg"));
    const std::vector<std::pair<std::string, std::string>> renamed = {
        {"Image2.jpg", "Image2-1.jpg"}, {"image2.jpg", "image2-1.jpg"}};
    EXPECT_EQ(gallery.renamedPictures(), renamed);
    EXPECT_NE(std::find_if(m_host.events.begin(), m_host.events.end(),
                           [](const std::string& event) {
                               return event.find("image2.jpg -> image2-1.jpg") != std::string::npos;
                           }),
              m_host.events.end());

    m_settings.setPictureKind(ImageKind::Gif);
    for (const char* name : {"p2hnext.gif", "p2hprev.gif", "homebutt.gif"}) {
        writePicture(m_dir.path() / "src" / name, "picture");
    }
    m_host = ScriptedHost();
    ASSERT_EQ(run(), RunOutcome::Finished);
    for (const char* name : {"p2hnext", "p2hprev", "homebutt"}) {
        EXPECT_EQ(site(std::string(name) + ".gif"), std::string(name) + ".gif");
        EXPECT_EQ(site(std::string(name) + "-1.gif"), fakePicture("picture", "x.gif"));
    }
}

TEST_F(RunSafetyTest, PagesPastTheNewLastPageGoUnlessAnotherProgramWroteThem) {
    addPictures(10);
    ASSERT_EQ(run(), RunOutcome::Finished);
    writeFile(m_dir.path() / "site" / "test4.htm", "the user's own page");
    m_settings.setModifyExisting(Choice::On);
    m_settings.setSelectedProject("test.pdx");
    m_settings.setPicturesPerPage(PageLayout::Six);
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_TRUE(siteHas("test2.htm"));
    EXPECT_FALSE(siteHas("test3.htm"));
    EXPECT_EQ(site("test4.htm"), "the user's own page");
    EXPECT_FALSE(siteHas("test5.htm"));
}

} // namespace
} // namespace vistrel
