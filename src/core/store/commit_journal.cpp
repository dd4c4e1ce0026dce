/*
 * Records a commit's plan as a journal in the staging folder, carries the plan out against open
 * folder descriptors, and lets a later run finish a commit that was cut short. A commit writes the
 * journal, carries the plan out, then drops the journal. A journal found by readCommitJournal is
 * carried out again with resuming set, which tolerates moves that were already made. The journal
 * is a fixed header followed by tag-and-name entries and an end entry, so a truncated file parses
 * as damaged. A process-wide CommitFaults value is consulted after each step and at each move.
 */
#include "store/commit_journal.h"

#include "common/descriptor.h"
#include "common/file_operations.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "store/commit_clearing.h"
#include "store/gallery_lock.h"
#include "store/staging_area.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

constexpr const char* kJournalName = "journal";
constexpr const char* kDraftName = "journal.new";
// A journal must begin with exactly these bytes or it is rejected as damaged.
constexpr std::string_view kHeader = "vistrel commit journal 1\n";
// Each entry is a tag and a name ended by NUL, the one byte no file name holds.
constexpr char kFolderTag = 'F';
constexpr char kMoveTag = 'M';
constexpr char kRemovalTag = 'R';
constexpr char kClearingTag = 'C';
constexpr char kClearedFolderTag = 'D';
constexpr char kEndTag = 'E';

// A function-local static, created on first use and shared by every commit in the process.
CommitFaults& commitFaults() {
    static CommitFaults faults;
    return faults;
}

// number counts only within the step's own kind, so the second move and the second removal both
// report 2.
void report(CommitStep step, int number) {
    if (commitFaults().afterStep) {
        commitFaults().afterStep(step, number);
    }
}

std::string journalPath(const CommitFolders& folders) {
    return joinPath(joinPath(folders.galleryPath, StagingArea::kFolderName), kJournalName);
}

// Used only while the journal is being written, before any file of the gallery has changed.
[[noreturn]] void failJournal(const CommitFolders& folders, int errorNumber) {
    const std::string path = journalPath(folders);
    const std::string reason = std::strerror(errorNumber);
    throw RunError("Cannot write \"" + path + "\": " + reason, path, reason, errorNumber);
}

// A step of the commit itself failed: the journal stays, and says what is left to do.
[[noreturn]] void failUnfinished(const CommitFolders& folders, const std::string& action,
                                 const std::string& name, int errorNumber,
                                 const std::string& actionEnd = "") {
    // An empty name reports the gallery folder itself, as syncFolders does for the whole-gallery
    // flush.
    const std::string path =
        name.empty() ? folders.galleryPath : joinPath(folders.galleryPath, name);
    const std::string reason = std::strerror(errorNumber);
    throw RunError("Cannot " + action + " \"" + path + "\"" + actionEnd + ": " + reason +
                       ". The next run will finish putting the gallery in place.",
                   path, reason, errorNumber);
}

// Keeps writing until every byte is out, retrying after EINTR. A write of zero bytes is reported
// as EIO so that the caller still finds errno set.
bool writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// An existing entry is accepted only when it is a real folder, not a link or a file.
void makeFolder(const CommitFolders& folders, const std::string& name) {
    if (::mkdirat(folders.gallery, name.c_str(), 0755) == 0) {
        return;
    }
    if (errno != EEXIST) {
        failUnfinished(folders, "create", name, errno);
    }
    // A planted link would lead the moves out of the gallery.
    struct stat status {};
    if (::fstatat(folders.gallery, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(status.st_mode)) {
        failUnfinished(folders, "use", name, ENOTDIR);
    }
}

// The moves are on the disk before the journal that would redo them goes.
void syncFolders(const CommitFolders& folders, const CommitPlan& plan) {
    // A gallery of many albums has a folder each: one flush of the file system costs less
    // than a flush per folder, and holds the same.
    constexpr std::size_t kFoldersSyncedOneByOne = 16;
    // With 17 plan folders the file system is flushed once; with 16 the gallery and each of the 16
    // folders are flushed one by one.
    if (plan.folders.size() > kFoldersSyncedOneByOne) {
        if (::syncfs(folders.gallery) != 0) {
            failUnfinished(folders, "write", "", errno);
        }
        return;
    }
    // Flushing the gallery folder makes its own renamed entries last, and flushing each plan
    // folder does the same for the files moved into it.
    if (::fsync(folders.gallery) != 0) {
        failUnfinished(folders, "write", "", errno);
    }
    for (const std::string& name : plan.folders) {
        Descriptor folder(::openat(folders.gallery, name.c_str(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.isOpen() || ::fsync(folder.get()) != 0) {
            failUnfinished(folders, "write", name, errno);
        }
    }
}

// Entries go out in the order F, M, R, C, D and then one E with an empty name. For example, folder
// "web" is written as "Fweb" and a NUL.
std::string formatPlan(const CommitPlan& plan) {
    std::string text(kHeader);
    const auto add = [&](char tag, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            text += tag;
            text += name;
            text += '\0';
        }
    };
    add(kFolderTag, plan.folders);
    add(kMoveTag, plan.moves);
    add(kRemovalTag, plan.removals);
    add(kClearingTag, plan.clearings);
    add(kClearedFolderTag, plan.clearedFolders);
    text += kEndTag;
    text += '\0';
    return text;
}

// Rebuilds the plan written by formatPlan. Any unknown tag, an unsafe name, bytes after the end
// entry or a missing end entry gives no plan.
std::optional<CommitPlan> parsePlan(std::string_view text) {
    if (!text.starts_with(kHeader)) {
        return std::nullopt;
    }
    text.remove_prefix(kHeader.size());
    CommitPlan plan;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        // A NUL at once, with no tag before it, is not a valid entry.
        if (end == std::string_view::npos || end == 0) {
            return std::nullopt;
        }
        const char tag = text.front();
        const std::string name(text.substr(1, end - 1));
        text.remove_prefix(end + 1);
        // The end entry is accepted only as the very last bytes of the text.
        if (tag == kEndTag && name.empty()) {
            return text.empty() ? std::optional(plan) : std::nullopt;
        }
        // Every name stays inside the gallery, whatever the journal says.
        if (!isGalleryFileName(name)) {
            return std::nullopt;
        }
        if (tag == kFolderTag) {
            plan.folders.push_back(name);
        } else if (tag == kMoveTag) {
            plan.moves.push_back(name);
        } else if (tag == kRemovalTag) {
            plan.removals.push_back(name);
        } else if (tag == kClearingTag) {
            plan.clearings.push_back(name);
        } else if (tag == kClearedFolderTag) {
            plan.clearedFolders.push_back(name);
        } else {
            return std::nullopt;
        }
    }
    // The text ran out before any end entry, which is what a cut-off journal looks like.
    return std::nullopt;
}

} // namespace

// For example, "web/a.jpg" opens "web" relative to the gallery and then unlinks "a.jpg" relative
// to that folder.
void removeGalleryFile(const CommitFolders& folders, const std::string& name) {
    // The folders on the way are opened one by one without following a link, so that a
    // link planted for one of them cannot lead the removal out of the gallery.
    Descriptor folder;
    int parent = folders.gallery;
    std::size_t start = 0;
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', start)) {
        const std::string part = name.substr(start, slash - start);
        // The openat call runs, using the still-open parent, before reset swaps in the new
        // descriptor.
        folder.reset(
            ::openat(parent, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.isOpen()) {
            // Gone with its folder, or the folder is now something else: nothing to remove.
            if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) {
                return;
            }
            failUnfinished(folders, "remove", name, errno);
        }
        parent = folder.get();
        start = slash + 1;
    }
    const std::string leaf = name.substr(start);
    // A folder at the leaf counts as passed over, and so does a name that is already gone.
    if (::unlinkat(parent, leaf.c_str(), 0) == 0 || errno == ENOENT || errno == EISDIR) {
        return;
    }
    // errno is saved because the fstatat below overwrites it.
    const int errorNumber = errno;
    struct stat status {};
    // Other systems may reject the unlink of a folder with a different error, so a folder found at
    // the leaf is passed over here too.
    if (::fstatat(parent, leaf.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(status.st_mode)) {
        return;
    }
    failUnfinished(folders, "remove", name, errorNumber);
}

// With durable false nothing is flushed, but the draft-then-rename order still keeps a
// half-written journal from ever standing as "journal".
void writeCommitJournal(const CommitFolders& folders, const CommitPlan& plan, bool durable) {
    // The staged files' names first: a journal on the disk never names a file that is not.
    if (durable && folders.files >= 0 && ::fsync(folders.files) != 0) {
        failJournal(folders, errno);
    }
    ::unlinkat(folders.staging, kDraftName, 0);
    Descriptor draft(::openat(folders.staging, kDraftName,
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!draft.isOpen() || !writeAll(draft.get(), formatPlan(plan)) ||
        (durable && ::fsync(draft.get()) != 0) || draft.release() != 0) {
        failJournal(folders, errno);
    }
    // A test stopping here leaves only a draft, which readCommitJournal never reads.
    report(CommitStep::JournalDrafted, 1);
    // Flushing the staging folder after the rename makes the journal's new name itself last on the
    // disk.
    if (::renameat(folders.staging, kDraftName, folders.staging, kJournalName) != 0 ||
        (durable && ::fsync(folders.staging) != 0)) {
        failJournal(folders, errno);
    }
    report(CommitStep::JournalPlaced, 1);
}

std::optional<CommitPlan> readCommitJournal(const CommitFolders& folders) {
    const std::string path = journalPath(folders);
    const std::optional<std::string> text = readFileAt(folders.staging, kJournalName, path);
    // No text means no plan to resume.
    if (!text) {
        return std::nullopt;
    }
    std::optional<CommitPlan> plan = parsePlan(*text);
    if (!plan) {
        const std::string staging = joinPath(folders.galleryPath, StagingArea::kFolderName);
        // The error number is 0 because the damage was found by parsing, not reported by a system
        // call.
        throw RunError("The record of an unfinished update of the gallery, \"" + path +
                           "\", is damaged. Remove the folder \"" + staging +
                           "\", check the gallery's files, and run again.",
                       path, "damaged", 0);
    }
    return plan;
}

// Steps run in a fixed order: clearings, cleared folders, plan folders, moves, removals, emptied
// folders, then the flush when durable. Repeating every step is harmless, because a removal that
// is gone or a folder that already exists is passed over.
void carryOutCommit(const CommitFolders& folders, const CommitPlan& plan, bool resuming,
                    bool durable) {
    const CommitFaults& faults = commitFaults();
    for (const std::string& name : plan.clearings) {
        removeGalleryFile(folders, name);
    }
    for (const std::string& name : plan.clearedFolders) {
        // A folder already gone counts as done, as it is on a resumed commit.
        if (::unlinkat(folders.gallery, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
            failUnfinished(folders, "remove the folder", name, errno);
        }
    }
    for (const std::string& name : plan.folders) {
        makeFolder(folders, name);
    }
    int number = 0;
    // rename replaces whatever is at the target, a planted link included, and never writes
    // through it.
    for (const std::string& name : plan.moves) {
        int error = 0;
        // Move numbers start at 1, so the default failingMove of 0 never matches.
        if (++number == faults.failingMove) {
            error = faults.failingError;
        } else if (folders.files < 0) {
            error = ENOENT;
        } else if (::renameat(folders.files, name.c_str(), folders.gallery, name.c_str()) != 0) {
            error = errno;
        }
        // Resuming, a staged file that is gone was put in place by the earlier attempt.
        if (error != 0 && !(resuming && error == ENOENT)) {
            failUnfinished(folders, "put", name, error, " in place");
        }
        // A move that a resume passes over is reported too, so step numbers match the plan's
        // order.
        report(CommitStep::Moved, number);
    }
    number = 0;
    for (const std::string& name : plan.removals) {
        removeGalleryFile(folders, name);
        // A removal that was passed over still counts as a step.
        report(CommitStep::Removed, ++number);
    }
    removeEmptiedFolders(folders, plan);
    if (durable) {
        syncFolders(folders, plan);
    }
}

// The result is ignored: a journal that is already gone leaves nothing to do.
void dropCommitJournal(const CommitFolders& folders) noexcept {
    ::unlinkat(folders.staging, kJournalName, 0);
}

// Replaces the faults for the whole process, including the hook and the move that fails.
void setCommitFaults(CommitFaults faults) {
    commitFaults() = std::move(faults);
}

} // namespace vistrel
