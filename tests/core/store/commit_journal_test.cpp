// A commit cut short at any step, by a kill or a failed rename, leaves a gallery that the next
// run makes exactly the old one or exactly the new one; and its removals never reach past
// the gallery.

#include "common/file_operations.h"
#include "common/run_error.h"
#include "interruption.h"
#include "store/commit_journal.h"
#include "store/gallery_lock.h"
#include "store/staging_area.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// The new files of the commit, in the order they are staged; the project file goes last.
const std::vector<std::pair<std::string, std::string>> kNewFiles = {
    {"test.pdx", "new project"},       {"test1.htm", "new page 1"},
    {"test0001.jpg", "new picture 1"}, {"test0002.jpg", "new picture 2"},
    {"web/a.jpg", "new display a"},    {"web/c.jpg", "new display c"},
};

// What an earlier run published that this one does not, and names that must be passed over:
// a folder, a file already gone, a file the commit puts in place, names outside the gallery
// and the run's own lock.
const std::vector<std::string> kRemovals = {
    "test2.htm",         "web/b.jpg", "album",    "gone.htm",      "stale-link.htm",
    "../outside/secret", "test1.htm", "web/../x", ".vistrel.lock",
};
constexpr int kMoves = 6;
constexpr int kRemovalsCarriedOut = 5;

class CommitJournalTest : public ::testing::Test {
protected:
    CommitJournalTest() { writeFile(m_dir.path() / "outside" / "secret", "precious"); }

    fs::path gallery() const { return m_dir.path() / "gallery"; }

    void makeOldGallery() {
        fs::remove_all(gallery());
        for (const auto& [name, content] : oldFiles()) {
            if (name != "stale-link.htm") {
                writeFile(gallery() / name, content);
            }
        }
        fs::create_symlink(m_dir.path() / "outside" / "secret", gallery() / "stale-link.htm");
    }
    Files oldFiles() const {
        return {{"test.pdx", "old project"},
                {"test1.htm", "old page 1"},
                {"test2.htm", "old page 2"},
                {"test0001.jpg", "old picture 1"},
                {"web/a.jpg", "old display a"},
                {"web/b.jpg", "old display b"},
                {"notes.txt", "the user's notes"},
                {"album/x.jpg", "the user's album"},
                // Planted where an earlier run's page was.
                {"stale-link.htm", "link to " + (m_dir.path() / "outside" / "secret").string()}};
    }
    // Written out by hand: the old files the commit leaves, and the new ones.
    static Files newFiles() {
        return {{"test.pdx", "new project"},       {"test1.htm", "new page 1"},
                {"test0001.jpg", "new picture 1"}, {"test0002.jpg", "new picture 2"},
                {"web/a.jpg", "new display a"},    {"web/c.jpg", "new display c"},
                {"notes.txt", "the user's notes"}, {"album/x.jpg", "the user's album"}};
    }

    // Stages the new files as a run does, and commits them.
    void commitNewFiles(bool direct = false) {
        GalleryLock lock;
        lock.acquire(gallery().string());
        StagingArea staging;
        staging.open(gallery().string(), direct);
        staging.stageFolder("web");
        for (const auto& [name, content] : kNewFiles) {
            writeNewFile(staging.stage(name), content);
        }
        staging.commit("test.pdx", kRemovals);
    }

    bool hasStaging() const { return fs::exists(gallery() / StagingArea::kFolderName); }

    TempDir m_dir;
};

TEST_F(CommitJournalTest, ACommitPutsTheNewFilesInPlaceAndTakesTheRemovalsAway) {
    makeOldGallery();
    ASSERT_EQ(galleryFilesIn(gallery()), oldFiles());
    commitNewFiles();
    EXPECT_EQ(galleryFilesIn(gallery()), newFiles());
    EXPECT_FALSE(hasStaging());
    // The planted link itself went; what it pointed at is the user's.
    EXPECT_FALSE(fs::is_symlink(gallery() / "stale-link.htm"));
    EXPECT_EQ(readFile(m_dir.path() / "outside" / "secret"), "precious");
}

// A kill at every step of the commit in turn: before its journal is whole the next run
// finds the old gallery, from then on the new one, file by file.
TEST_F(CommitJournalTest, AKilledCommitLeavesTheOldOrTheNewGalleryAfterTheNextRun) {
    struct Case {
        CommitStep step;
        int steps;
        bool becomesNew;
    };
    const Case cases[] = {
        {CommitStep::JournalDrafted, 1, false},
        {CommitStep::JournalPlaced, 1, true},
        {CommitStep::Moved, kMoves, true},
        {CommitStep::Removed, kRemovalsCarriedOut, true},
    };
    for (const Case& row : cases) {
        int interrupted = 0;
        for (int number = 1;; ++number) {
            SCOPED_TRACE(testing::Message()
                         << "step " << static_cast<int>(row.step) << " #" << number);
            makeOldGallery();
            const int status = runInChild([&] {
                interruptAfter(row.step, number);
                commitNewFiles();
            });
            if (status == 0) {
                break;
            }
            ASSERT_EQ(status, kInterrupted);
            ++interrupted;
            // The project file, which reopening reads, is the last to change.
            const bool projectMoved = row.step == CommitStep::Removed ||
                                      (row.step == CommitStep::Moved && number == kMoves);
            EXPECT_EQ(readFile(gallery() / "test.pdx"),
                      projectMoved ? "new project" : "old project");
            finishInterruptedRun(gallery());
            EXPECT_EQ(galleryFilesIn(gallery()), row.becomesNew ? newFiles() : oldFiles());
            EXPECT_FALSE(hasStaging());
            EXPECT_EQ(readFile(m_dir.path() / "outside" / "secret"), "precious");
        }
        EXPECT_EQ(interrupted, row.steps);
    }
}

// A direct run writes into a folder that held nothing: killed while it writes, or part way
// through its commit, the next run leaves the folder empty or the gallery whole, and the
// project file never shows half written.
TEST_F(CommitJournalTest, AKilledDirectRunLeavesNothingOrTheWholeGallery) {
    const Files made = {{"test.pdx", "new project"},
                        {"test1.htm", "new page 1"},
                        {"test0001.jpg", "new picture 1"},
                        {"web/a.jpg", "new display a"}};
    const auto directRun = [&](int writesBeforeKill) {
        StagingArea staging;
        staging.open(gallery().string(), true);
        staging.stageFolder("web");
        int written = 0;
        for (const auto& [name, content] : made) {
            const std::string path = staging.stage(name);
            if (written++ == writesBeforeKill) {
                // Killed half way through writing this file.
                writeNewFile(path, content.substr(0, 3));
                ::_exit(kInterrupted);
            }
            writeNewFile(path, content);
        }
        staging.commit("test.pdx");
    };
    struct Case {
        int writesBeforeKill;
        std::optional<CommitStep> step;
        bool becomesNew;
    };
    std::vector<Case> cases;
    for (int writes = 0; writes < static_cast<int>(made.size()); ++writes) {
        cases.push_back({writes, std::nullopt, false});
    }
    cases.push_back({-1, CommitStep::JournalDrafted, false});
    cases.push_back({-1, CommitStep::JournalPlaced, true});
    cases.push_back({-1, CommitStep::Moved, true});
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << "writes " << row.writesBeforeKill);
        fs::remove_all(gallery());
        fs::create_directories(gallery());
        const int status = runInChild([&] {
            if (row.step) {
                interruptAfter(*row.step, 1);
            }
            directRun(row.writesBeforeKill);
        });
        ASSERT_EQ(status, kInterrupted);
        if (!row.becomesNew) {
            EXPECT_FALSE(fs::exists(gallery() / "test.pdx"));
        }
        finishInterruptedRun(gallery());
        EXPECT_EQ(galleryFilesIn(gallery()), row.becomesNew ? made : Files());
        const std::vector<std::string> names =
            row.becomesNew
                ? std::vector<std::string>{"test.pdx", "test0001.jpg", "test1.htm", "web"}
                : std::vector<std::string>{};
        EXPECT_EQ(fileNames(gallery()), names);
    }
}

// A rename that fails part way names its file and leaves the rest to the next run, which
// finishes the commit.
TEST_F(CommitJournalTest, AFailedRenameIsFinishedByTheNextRun) {
    for (const bool direct : {false, true}) {
        const int moves = direct ? 1 : kMoves;
        for (int failing = 1; failing <= moves; ++failing) {
            SCOPED_TRACE(testing::Message()
                         << (direct ? "direct" : "staged") << " move " << failing);
            Files expected = newFiles();
            if (direct) {
                fs::remove_all(gallery());
                fs::create_directories(gallery());
                expected.erase("notes.txt");
                expected.erase("album/x.jpg");
            } else {
                makeOldGallery();
            }
            // In a direct run only the project file waits aside; it is the one move.
            const std::string name = direct ? "test.pdx" : kNewFiles[failing % kMoves].first;
            {
                CommitFaults faults;
                faults.failingMove = failing;
                const CommitFaultsScope scope(std::move(faults));
                try {
                    commitNewFiles(direct);
                    ADD_FAILURE() << "the commit did not fail";
                } catch (const RunError& error) {
                    EXPECT_EQ(error.file(), (gallery() / name).string());
                    EXPECT_EQ(error.errorNumber(), EIO);
                    EXPECT_NE(std::string(error.what())
                                  .find("The next run will finish putting the gallery in place"),
                              std::string::npos)
                        << error.what();
                }
            }
            EXPECT_TRUE(hasStaging());
            finishInterruptedRun(gallery());
            EXPECT_EQ(galleryFilesIn(gallery()), expected);
            EXPECT_FALSE(hasStaging());
        }
    }
}

// Removals come from a list an earlier run left in the gallery: whatever it says, nothing
// outside the gallery, behind a link or of the run's own is taken.
TEST_F(CommitJournalTest, RemovalsNeverReachPastTheGallery) {
    struct Case {
        std::string removal;
        fs::path mustStay;
    };
    const fs::path secret = m_dir.path() / "outside" / "secret";
    const Case cases[] = {
        {"../outside/secret", secret},
        {secret.string(), secret},
        {"web/../../outside/secret", secret},
        {"linked/secret", secret},
        {"linked", secret},
        {"stale-link.htm", secret},
        {"album", gallery() / "album" / "x.jpg"},
        {".vistrel.lock", gallery() / GalleryLock::kFileName},
        {"notes.txt/", gallery() / "notes.txt"},
        {"./notes.txt", gallery() / "notes.txt"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.removal);
        makeOldGallery();
        fs::create_directory_symlink(m_dir.path() / "outside", gallery() / "linked");
        GalleryLock lock;
        lock.acquire(gallery().string());
        StagingArea staging;
        staging.open(gallery().string());
        staging.commit("", {row.removal});
        EXPECT_TRUE(fs::exists(row.mustStay));
        EXPECT_EQ(readFile(secret), "precious");
    }
}

// A journal that is damaged, or that names a file outside the gallery, stops the run before
// anything moves: guessing could mix two galleries.
TEST_F(CommitJournalTest, ADamagedJournalStopsTheRunAndMovesNothing) {
    const std::string header = "vistrel commit journal 1\n";
    const std::string cases[] = {
        "",
        "not a journal",
        header,
        header + std::string("Mtest1.htm\0", 11),
        header + std::string("M../outside/secret\0E\0", 21),
        header + std::string("Xtest1.htm\0E\0", 13),
    };
    for (const std::string& journal : cases) {
        SCOPED_TRACE(journal);
        makeOldGallery();
        const fs::path staging = gallery() / StagingArea::kFolderName;
        writeFile(staging / "files" / "test1.htm", "new page 1");
        writeFile(staging / "journal", journal);
        EXPECT_THROW(finishInterruptedRun(gallery()), RunError);
        EXPECT_EQ(galleryFilesIn(gallery()), oldFiles());
        EXPECT_EQ(readFile(staging / "journal"), journal);
    }
}

// A received gallery can hold a staging folder whose journal, or list of files a run created,
// is a FIFO: reading it must stop the run with a message at once, never wait for a writer
// while the gallery's lock is held. A child process stands in, ended by an alarm if it
// waits.
TEST_F(CommitJournalTest, AJournalThatIsNoRegularFileStopsTheRunAtOnce) {
    for (const char* name : {"journal", "created"}) {
        SCOPED_TRACE(name);
        makeOldGallery();
        const fs::path staging = gallery() / StagingArea::kFolderName;
        fs::create_directories(staging);
        ASSERT_EQ(::mkfifo((staging / name).c_str(), 0600), 0);
        const int status = runInChild([&] {
            ::alarm(10);
            finishInterruptedRun(gallery());
        });
        // 1: it threw RunError; 128 + SIGALRM: it waited.
        EXPECT_EQ(status, 1);
        EXPECT_EQ(galleryFilesIn(gallery()), oldFiles());
    }
}

} // namespace
} // namespace vistrel
