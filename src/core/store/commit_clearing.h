#pragma once

#include "store/commit_journal.h"

namespace vistrel {

// A folder of the gallery where this commit puts a file ("test2.htm", once an album's folder
// and now a page's name) is cleared first when everything in it is among the commit's
// removals: those removals become clearings, done before the first move, and the folders
// become clearedFolders. A folder that holds anything else (a file of the user's), or none of
// the program's files, is kept and throws RunError naming it and what is in the way, before
// anything is touched.
void planClearings(const CommitFolders& folders, CommitPlan& plan);

// Takes away the gallery folders that held removed files and are empty now, deepest first,
// never the gallery folder itself; a folder still holding anything stays.
void removeEmptiedFolders(const CommitFolders& folders, const CommitPlan& plan) noexcept;

} // namespace vistrel
