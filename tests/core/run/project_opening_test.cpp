// Opening a project for laying it out again, as the window's reopening and `vistrel
// regenerate` both do: what comes from the records, what from the options file, and which
// wins where both speak of the layout.

#include "interruption.h"
#include "project/gallery_options.h"
#include "project/project_file_reader.h"
#include "run/project_opening.h"
#include "run_fixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace vistrel {
namespace {

using namespace test;

class ProjectOpeningTest : public RunFixture {
protected:
    // A one-picture project trip.pdx in the site folder whose record says perPage and names
    // another folder as its destination; options: the options file's text (none when empty).
    void writeProject(const std::string& perPage, const std::optional<std::string>& options) {
        writeFile(m_dir.path() / "site" / "trip.pdx",
                  crlf({"1,\"trip0001.jpg\",\"/pics\",\"/elsewhere\",1,0,\"" + perPage +
                        "\",\"trip\",\"Our trip\",\"The pier\",\"image2.jpg\",255,\"\""}));
        std::filesystem::remove(m_dir.path() / "site" / "trip.options");
        if (options) {
            writeFile(m_dir.path() / "site" / "trip.options", *options);
        }
    }
    // The window's choices before opening: a layout and a scale of their own.
    void chooseLayout() {
        m_settings.setPicturesPerPage(PageLayout::Twelve);
        m_settings.setScale(1.5);
        m_settings.setWebReady(false);
    }
};

struct LayoutCase {
    const char* name;
    const char* recordPerPage;
    std::optional<std::string> options;
    std::optional<PageLayout> perPage;
    double scale;
    bool webReady;
};

TEST_F(ProjectOpeningTest, TheRecordsLayoutWinsAndTheOptionsGiveTheScale) {
    const LayoutCase cases[] = {
        // An old gallery: the records' layout, the current scale.
        {"records only", "6", std::nullopt, PageLayout::Six, 1.5, false},
        {"both agree", "6", "per-page=6\nscale=0.5\n", PageLayout::Six, 0.5, false},
        // The project file was laid out anew by a program that keeps no options file.
        {"records differ", "2", "web-ready=yes\nper-page=12\nscale=0.75\n", PageLayout::Two, 0.75,
         true},
        {"records name none", "4", "per-page=12\n", PageLayout::Twelve, 1.5, false},
        {"nobody names one", "", "scale=2\n", std::nullopt, 2.0, false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeProject(c.recordPerPage, c.options);
        chooseLayout();
        const auto first = openProject(m_dir.str("site"), "trip.pdx", m_settings);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->caption, "The pier");
        EXPECT_EQ(m_settings.picturesPerPage(), c.perPage);
        EXPECT_EQ(m_settings.scale(), c.scale);
        EXPECT_EQ(m_settings.webReady(), c.webReady);
        // The project's own settings, selected for a modify run where it now is.
        EXPECT_EQ(m_settings.modifyExisting(), Choice::On);
        EXPECT_EQ(m_settings.selectedProject(), "trip.pdx");
        EXPECT_EQ(m_settings.destinationFolder(), m_dir.str("site"));
        EXPECT_EQ(m_settings.filePrefix(), "trip");
        EXPECT_EQ(m_settings.pageTitle(), "Our trip");
        EXPECT_EQ(m_settings.manualCaptions(), Choice::On);
        EXPECT_EQ(m_settings.textColor(), 255);
        // Only read: no working copy appears beside it.
        EXPECT_FALSE(siteHas(kWorkingCopyName));
    }
}

TEST_F(ProjectOpeningTest, AProjectThatCannotBeOpenedChangesNoSetting) {
    struct Case {
        const char* name;
        std::string project;
        std::optional<std::string> options;
        bool throws;
    };
    const Case cases[] = {
        {"no record", "", std::nullopt, false},
        {"damaged record", "1,\"trip0001.jpg\",\"/pics\"\r\n", std::nullopt, true},
        {"damaged options",
         crlf({"1,\"trip0001.jpg\",\"/pics\",\"/x\",0,0,\"6\",\"trip\",\"T\","
               "\"c\",\"image2.jpg\",0,\"\""}),
         "per-page=6\nscale=wide\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeProject("6", c.options);
        writeFile(m_dir.path() / "site" / "trip.pdx", c.project);
        chooseLayout();
        m_settings.setModifyExisting(Choice::Off);
        if (c.throws) {
            EXPECT_THROW(openProject(m_dir.str("site"), "trip.pdx", m_settings), RunError);
        } else {
            EXPECT_FALSE(openProject(m_dir.str("site"), "trip.pdx", m_settings).has_value());
        }
        EXPECT_EQ(m_settings.filePrefix(), "test");
        EXPECT_EQ(m_settings.picturesPerPage(), PageLayout::Twelve);
        EXPECT_EQ(m_settings.scale(), 1.5);
        EXPECT_EQ(m_settings.modifyExisting(), Choice::Off);
        EXPECT_EQ(m_settings.selectedProject(), "");
    }
}

// Whatever the reader takes, written back as the program writes it, reads back the same: no
// value it takes can swell the file past what is read.
TEST_F(ProjectOpeningTest, OptionsReadAreWrittenBackReadable) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const std::string folder = "theme=/home/me/" + std::string(3900, 't');
    const Case cases[] = {
        {"a theme folder's path", folder + "\nper-page=6\nscale=0.5\n", true},
        {"longer than a path can be", folder + std::string(300, 't') + "\n", false},
        {"filling the file", folder + std::string(61500, 't') + "\n", false},
    };
    const std::string path = sitePath("trip.options");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.text);
        GalleryOptions options;
        try {
            options = readGalleryOptions(path);
        } catch (const RunError&) {
            EXPECT_FALSE(c.accepted);
            continue;
        }
        EXPECT_TRUE(c.accepted);
        writeFile(path, formatGalleryOptions(options));
        GalleryOptions again;
        ASSERT_NO_THROW(again = readGalleryOptions(path));
        EXPECT_EQ(again, options);
    }
}

// A run keeps its layout beside the project when it is not the classic default, so that the
// next opening finds it; a gallery of the defaults still gets no options file.
TEST_F(ProjectOpeningTest, ARunKeepsItsLayoutForTheNextOpening) {
    addPictures(3);
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_FALSE(siteHas("test.options"));

    m_settings.setPicturesPerPage(PageLayout::Six);
    m_settings.setScale(0.5);
    m_host = ScriptedHost();
    ASSERT_EQ(run(), RunOutcome::Finished);
    const GalleryOptions stored = readGalleryOptions(sitePath("test.options"));
    EXPECT_EQ(stored.perPage, PageLayout::Six);
    EXPECT_EQ(stored.scale, 0.5);

    GenerationSettings reopened;
    reopened.applyStartupDefaults(m_dir.str("app"));
    ASSERT_TRUE(openProject(m_dir.str("site"), "test.pdx", reopened).has_value());
    EXPECT_EQ(reopened.picturesPerPage(), PageLayout::Six);
    EXPECT_EQ(reopened.scale(), 0.5);
}

// A run killed while it put the new gallery in place, after each of its moves in turn: the
// opening finishes that commit before it reads, so it reads the new gallery's choices, never
// the old options beside the new project.
TEST_F(ProjectOpeningTest, AnOpeningAfterAKilledCommitReadsTheNewGallery) {
    addPictures(3);
    ASSERT_EQ(run(), RunOutcome::Finished);
    const auto old = galleryFilesIn(m_dir.path() / "site");
    m_settings.setPicturesPerPage(PageLayout::Six);
    m_settings.setScale(0.5);
    for (int move = 1;; ++move) {
        SCOPED_TRACE(move);
        restoreFolder(m_dir.path() / "site", old);
        const int status = runInChild([&] {
            interruptAfter(CommitStep::Moved, move);
            ScriptedHost host;
            GalleryRun(m_settings, host, m_dir.str("app")).run();
        });
        if (status == 0) {
            break;
        }
        ASSERT_EQ(status, kInterrupted);
        GenerationSettings reopened;
        reopened.applyStartupDefaults(m_dir.str("app"));
        ASSERT_TRUE(openProject(m_dir.str("site"), "test.pdx", reopened).has_value());
        EXPECT_EQ(reopened.picturesPerPage(), PageLayout::Six);
        EXPECT_EQ(reopened.scale(), 0.5);
        EXPECT_FALSE(siteHas(StagingArea::kFolderName));
    }
}

} // namespace
} // namespace vistrel
