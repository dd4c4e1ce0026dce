// Any bytes as the journal of a commit cut short, as a received gallery's staging folder can
// hold: reading either gives a plan of names inside the gallery or throws RunError, and the
// plan read, written out as a commit writes it, reads back as the same plan.
#include "common/run_error.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "store/commit_journal.h"
#include "store/staging_area.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool samePlan(const vistrel::CommitPlan& a, const vistrel::CommitPlan& b) {
    return a.folders == b.folders && a.moves == b.moves && a.removals == b.removals;
}

// A gallery folder with its staging folder, both open as a commit holds them.
struct JournalFolders {
    vistrel::ScratchFolder gallery{"journal"};
    std::string journal = gallery.file(std::string(vistrel::StagingArea::kFolderName) + "/journal");
    vistrel::CommitFolders folders = openFolders(gallery.path());

    static vistrel::CommitFolders openFolders(const std::string& path) {
        vistrel::CommitFolders folders;
        folders.galleryPath = path;
        folders.gallery = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folders.staging = ::openat(folders.gallery, vistrel::StagingArea::kFolderName,
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        vistrel::fuzzCheck(folders.gallery >= 0 && folders.staging >= 0,
                           "the scratch gallery can be opened");
        return folders;
    }
    ~JournalFolders() {
        ::close(folders.staging);
        ::close(folders.gallery);
    }
};

std::optional<vistrel::CommitPlan> readOrNothing(const vistrel::CommitFolders& folders) {
    try {
        const auto plan = vistrel::readCommitJournal(folders);
        vistrel::fuzzCheck(plan.has_value(), "a journal that is there gives a plan or an error");
        return plan;
    } catch (const vistrel::RunError&) {
        // A damaged journal stops the run with a message; that is the expected outcome.
        return std::nullopt;
    }
}

void checkNames(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        vistrel::fuzzCheck(vistrel::isGalleryFileName(name),
                           "a planned name is inside the gallery");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const JournalFolders scratch;
    vistrel::writeScratch(scratch.journal, vistrel::fuzzBytes(data, size));
    const auto plan = readOrNothing(scratch.folders);
    if (!plan) {
        return 0;
    }
    checkNames(plan->folders);
    checkNames(plan->moves);
    checkNames(plan->removals);
    try {
        vistrel::writeCommitJournal(scratch.folders, *plan, false);
    } catch (const vistrel::RunError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        vistrel::fuzzCheck(false, "a plan read can be written");
    }
    const auto back = readOrNothing(scratch.folders);
    vistrel::fuzzCheck(back && samePlan(*back, *plan), "a written plan reads back equal");
    return 0;
}
