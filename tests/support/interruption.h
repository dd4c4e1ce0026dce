#pragma once

#include "store/commit_journal.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace vistrel::test {

// The exit status of a child process that a test ended on purpose part way through.
inline constexpr int kInterrupted = 42;

// Runs body in a child process and returns its exit status: 0 when body returned, 1 when it
// threw, kInterrupted when the test's hook ended it, 128 + the signal when one ended it.
int runInChild(const std::function<void()>& body);

// Every later commit in this process ends the process (kInterrupted) right after the step
// of that kind and number, as a kill there would.
void interruptAfter(CommitStep step, int number);

// Sets the commit faults for the life of the object, and clears them after.
class CommitFaultsScope {
public:
    explicit CommitFaultsScope(CommitFaults faults) { setCommitFaults(std::move(faults)); }
    ~CommitFaultsScope() { setCommitFaults({}); }
    CommitFaultsScope(const CommitFaultsScope&) = delete;
    CommitFaultsScope& operator=(const CommitFaultsScope&) = delete;
};

// The files of a gallery with their content, keyed by their path in it, as snapshot gives
// them, but a link as "link to TARGET" and without the run's own lock file and staging
// folder.
std::map<std::string, std::string> galleryFilesIn(const std::filesystem::path& folder);

// Empties folder and writes files into it (as snapshot gives them).
void restoreFolder(const std::filesystem::path& folder,
                   const std::map<std::string, std::string>& files);

// Finishes what a killed run left in the gallery folder as the next run does first: under
// the gallery's lock.
void finishInterruptedRun(const std::filesystem::path& folder);

} // namespace vistrel::test
