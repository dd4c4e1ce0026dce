#pragma once

#include "common/gallery_files.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

// The file operations of one commit. They are written down in the staging folder before
// the first of them, so that a commit cut short (the process killed, a rename that failed)
// is finished by the next run instead of leaving a gallery half old and half new.
struct CommitPlan {
    // Folders of the gallery that moves go into ("web"), made when missing.
    std::vector<std::string> folders;
    // Staged files put in place by rename, in this order: the project file last.
    std::vector<std::string> moves;
    // Gallery files taken away once every move is made.
    std::vector<std::string> removals;
    // Gallery files taken away before the first move, and then their folders, deepest first:
    // the program's own folder that stands where a move puts a file (see planClearings).
    std::vector<std::string> clearings;
    std::vector<std::string> clearedFolders;
};

// The folders a commit works in, open; names are resolved against them, never walked from
// the root each time.
struct CommitFolders {
    // The gallery's path, for messages.
    std::string galleryPath;
    int gallery = -1;
    // The staging folder, which holds the journal.
    int staging = -1;
    // The staged files under their gallery names; -1 when there are none.
    int files = -1;
};

// Writes the plan as the staging folder's journal: written aside and renamed, so that a
// journal is only ever found whole. Durable: flushed to the disk with the folders that
// hold it and the staged files. Throws RunError; the gallery is then untouched.
void writeCommitJournal(const CommitFolders& folders, const CommitPlan& plan, bool durable);

// The plan a cut-short commit left in the staging folder, if any. Throws RunError when the
// journal cannot be read or is damaged, since guessing could mix two galleries.
std::optional<CommitPlan> readCommitJournal(const CommitFolders& folders);

// Clears the folders in the way, makes the plan's folders, moves its files into place, takes
// its removals away and then the folders they emptied: without
// following a link, passing over a removal that is now a folder or already gone. Resuming,
// a move an earlier attempt already made is passed over. Throws RunError naming the file
// and saying that the next run finishes the commit; the journal stays for it.
void carryOutCommit(const CommitFolders& folders, const CommitPlan& plan, bool resuming,
                    bool durable);

// Takes the gallery file `name` away without following a link on the way to it; one that is
// a folder or already gone is passed over. Throws RunError like carryOutCommit.
void removeGalleryFile(const CommitFolders& folders, const std::string& name);

// Takes away the journal of a commit carried out in full; what is left of the staging
// folder is then only leftovers.
void dropCommitJournal(const CommitFolders& folders) noexcept;

// What a commit has just done, as a test's fault hook is told.
enum class CommitStep {
    // The journal is written out but not yet in place: the commit has not begun.
    JournalDrafted,
    // The journal is in place: from here a cut-short commit is finished by the next run.
    JournalPlaced,
    // A staged file was put in place.
    Moved,
    // A removal was carried out (or passed over).
    Removed,
};

// Test seam for the commit's file operations, so that a test can end the process or fail
// a rename at a chosen step without depending on timing.
struct CommitFaults {
    // Called after each step with its number among the steps of its kind, from 1.
    std::function<void(CommitStep step, int number)> afterStep;
    // The move of this number (from 1) fails with failingError instead of being made.
    int failingMove = 0;
    int failingError = EIO;
};

// Sets the faults every later commit meets; production code never calls it.
void setCommitFaults(CommitFaults faults);

} // namespace vistrel
