// A run killed at any point, or whose commit fails part way, in a folder that held nothing,
// over an earlier gallery, or laying its project out again: the next run finds exactly the
// old gallery or exactly the new one, file by file.

#include "interruption.h"
#include "run_fixture.h"
#include "store/staging_area.h"

#include <optional>
#include <unistd.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A host that ends the process at the poll for a stop of that number, made after each file.
class InterruptingHost : public ScriptedHost {
public:
    explicit InterruptingHost(int stopPoll) : m_stopPoll(stopPoll) {}
    bool stopRequested() override {
        if (++m_polls == m_stopPoll) {
            ::_exit(kInterrupted);
        }
        return false;
    }

private:
    int m_stopPoll;
    int m_polls = 0;
};

enum class Scenario {
    // A new run into a folder that holds nothing: it writes there directly.
    DirectRun,
    // A new run over an earlier gallery: other pictures, more pages.
    NewRunOverAGallery,
    // The earlier gallery's project laid out again with more pages.
    ModifyRun,
};

// Where a child run is ended: at a poll for a stop, or after a step of its commit.
struct KillPoint {
    int stopPoll = 0;
    std::optional<CommitStep> step;
    int stepNumber = 0;
};

class InterruptedRunTest : public RunFixture, public ::testing::WithParamInterface<Scenario> {
protected:
    fs::path siteFolder() const { return m_dir.path() / "site"; }

    // Makes the old gallery and sets the new run up; returns the old gallery's files.
    std::map<std::string, std::string> prepare() {
        switch (GetParam()) {
        case Scenario::DirectRun:
            addPictures(3);
            return {};
        case Scenario::NewRunOverAGallery:
            addPictures(2);
            m_settings.setPicturesPerPage(PageLayout::Six);
            EXPECT_EQ(run(), RunOutcome::Finished);
            addPictures(3);
            writeFile(m_dir.path() / "src" / "pic01.jpg", "a new first picture");
            m_settings.setPicturesPerPage(PageLayout::Two);
            break;
        case Scenario::ModifyRun:
            addPictures(5);
            m_settings.setPicturesPerPage(PageLayout::Six);
            EXPECT_EQ(run(), RunOutcome::Finished);
            m_settings.setModifyExisting(Choice::On);
            m_settings.setSelectedProject("test.pdx");
            m_settings.setPicturesPerPage(PageLayout::Two);
            break;
        }
        return galleryFilesIn(siteFolder());
    }

    // Starts the new run over the old gallery in a child process ended at the kill point;
    // returns the child's exit status.
    int runKilledAt(const std::map<std::string, std::string>& old, const KillPoint& point) {
        restoreFolder(siteFolder(), old);
        return runInChild([&] {
            if (point.step) {
                interruptAfter(*point.step, point.stepNumber);
            }
            InterruptingHost host(point.stopPoll);
            GalleryRun(m_settings, host, m_dir.str("app")).run();
        });
    }

    bool hasStaging() const { return siteHas(StagingArea::kFolderName); }
};

class DirectRunKillTest : public RunFixture {};

TEST_P(InterruptedRunTest, KilledAnywhereTheNextRunFindsTheOldOrTheNewGallery) {
    const auto old = prepare();
    ASSERT_EQ(run(), RunOutcome::Finished);
    const auto made = galleryFilesIn(siteFolder());
    ASSERT_NE(made, old);

    // Each kind of kill point in turn, numbered until the run gets past the last of them.
    std::vector<KillPoint> kinds = {{1, std::nullopt, 0},
                                    {0, CommitStep::JournalDrafted, 1},
                                    {0, CommitStep::JournalPlaced, 1},
                                    {0, CommitStep::Moved, 1}};
    int killsBeforeCommit = 0;
    int killsInCommit = 0;
    for (KillPoint point : kinds) {
        for (;; point.step ? ++point.stepNumber : ++point.stopPoll) {
            SCOPED_TRACE(testing::Message() << "poll " << point.stopPoll << ", step "
                                            << (point.step ? static_cast<int>(*point.step) : -1)
                                            << " #" << point.stepNumber);
            const int status = runKilledAt(old, point);
            if (status == 0) {
                break;
            }
            ASSERT_EQ(status, kInterrupted);
            // The journal is whole once the commit has begun: from then on it is finished.
            const bool committed = point.step && *point.step != CommitStep::JournalDrafted;
            ++(committed ? killsInCommit : killsBeforeCommit);
            finishInterruptedRun(siteFolder());
            EXPECT_EQ(galleryFilesIn(siteFolder()), committed ? made : old);
            EXPECT_FALSE(hasStaging());

            // The next run itself tidies up first, then makes the new gallery.
            ASSERT_EQ(runKilledAt(old, point), kInterrupted);
            m_host = ScriptedHost();
            ASSERT_EQ(run(), RunOutcome::Finished);
            EXPECT_EQ(galleryFilesIn(siteFolder()), made);
            EXPECT_FALSE(hasStaging());
            if (point.step == std::nullopt || point.step == CommitStep::Moved) {
                continue;
            }
            break;
        }
    }
    // Every file written and every move of the commit was a kill point.
    EXPECT_GE(killsBeforeCommit, 5);
    EXPECT_GE(killsInCommit, 2);
}

// A run into an empty folder lists the names it will make a block at a time: killed on
// either side of a block's end, in the copies or in the pages, it leaves nothing behind
// once tidied up, and a name listed but never made is passed over.
TEST_F(DirectRunKillTest, KilledAroundABlockOfListedNamesLeavesNothing) {
    // 150 pictures: more than one block of copies' names and, two a page, of pages' names.
    addPictures(150);
    const fs::path site = m_dir.path() / "site";
    // Polls come one a picture copied, then one a page.
    for (const int poll : {1, 127, 128, 129, 130, 150, 151, 182, 183, 184, 200}) {
        SCOPED_TRACE(poll);
        restoreFolder(site, {});
        const int status = runInChild([&] {
            InterruptingHost host(poll);
            GalleryRun(m_settings, host, m_dir.str("app")).run();
        });
        ASSERT_EQ(status, kInterrupted);
        finishInterruptedRun(site);
        EXPECT_TRUE(galleryFilesIn(site).empty());
        EXPECT_FALSE(fs::exists(site / StagingArea::kFolderName));
    }
}

TEST_P(InterruptedRunTest, ARenameThatFailsIsFinishedByTheNextRun) {
    const auto old = prepare();
    ASSERT_EQ(run(), RunOutcome::Finished);
    const auto made = galleryFilesIn(siteFolder());
    int failures = 0;
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(testing::Message() << "move " << failing);
        // Finished by the recovery alone, then by the next run.
        for (const bool nextRun : {false, true}) {
            restoreFolder(siteFolder(), old);
            std::optional<RunError> failure;
            {
                CommitFaults faults;
                faults.failingMove = failing;
                const CommitFaultsScope scope(std::move(faults));
                m_host = ScriptedHost();
                try {
                    run();
                } catch (const RunError& error) {
                    failure = error;
                }
            }
            if (!failure) {
                EXPECT_EQ(galleryFilesIn(siteFolder()), made);
                EXPECT_GE(failures, 2);
                return;
            }
            ++failures;
            EXPECT_EQ(failure->errorNumber(), EIO);
            EXPECT_TRUE(failure->file().starts_with(m_dir.str("site") + "/")) << failure->file();
            EXPECT_NE(std::string(failure->what())
                          .find("The next run will finish putting the gallery in place"),
                      std::string::npos)
                << failure->what();
            EXPECT_TRUE(hasStaging());
            if (nextRun) {
                m_host = ScriptedHost();
                ASSERT_EQ(run(), RunOutcome::Finished);
            } else {
                finishInterruptedRun(siteFolder());
            }
            EXPECT_EQ(galleryFilesIn(siteFolder()), made);
            EXPECT_FALSE(hasStaging());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, InterruptedRunTest,
                         ::testing::Values(Scenario::DirectRun, Scenario::NewRunOverAGallery,
                                           Scenario::ModifyRun),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             switch (info.param) {
                             case Scenario::DirectRun:
                                 return std::string("DirectRun");
                             case Scenario::NewRunOverAGallery:
                                 return std::string("NewRunOverAGallery");
                             case Scenario::ModifyRun:
                                 return std::string("ModifyRun");
                             }
                             return std::string();
                         });

} // namespace
} // namespace vistrel
