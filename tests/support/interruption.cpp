/*
 * Test helpers for interrupted commits. runInChild forks so that a test body can end its own
 * process part way through a commit while the test runner lives on, and interruptAfter installs
 * the commit-fault hook that does the ending. galleryFilesIn takes a snapshot of a gallery folder
 * that can be compared across runs, with the manifest's per-run fields masked. restoreFolder
 * writes such a snapshot back, and finishInterruptedRun replays the next run's recovery step under
 * the gallery lock.
 */
#include "interruption.h"

#include "store/gallery_lock.h"
#include "store/staging_area.h"
#include "test_support.h"

#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vistrel::test {

namespace fs = std::filesystem;

int runInChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // _exit: the child must not run the parent's test teardown or flush its streams.
        try {
            body();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return -1;
    }
    // A normal exit gives the child's own status (0, 1 or kInterrupted). A child ended by a signal
    // is reported shell-style, so SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void interruptAfter(CommitStep step, int number) {
    CommitFaults faults;
    // The hook gets each finished step's kind and number, and only the matching pair exits.
    // Because _exit skips destructors and unwinding, nothing the commit would tidy on the way out
    // gets tidied, as with a real kill.
    faults.afterStep = [step, number](CommitStep done, int count) {
        if (done == step && count == number) {
            ::_exit(kInterrupted);
        }
    };
    setCommitFaults(std::move(faults));
}

std::map<std::string, std::string> galleryFilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    const std::string staging = StagingArea::kFolderName;
    for (auto entry = fs::recursive_directory_iterator(folder);
         entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().lexically_relative(folder).string();
        if (name == staging) {
            // The staging folder itself is not recorded, and disable_recursion_pending keeps the
            // iterator out of its contents.
            entry.disable_recursion_pending();
        } else if (entry->is_symlink()) {
            files[name] = "link to " + fs::read_symlink(entry->path()).string();
        } else if (entry->is_regular_file() && name != GalleryLock::kFileName) {
            files[name] = readFile(entry->path());
            // The manifest of published files holds their times, which differ from run to
            // run: its names are what must be the old or the new ones.
            if (name.starts_with(".") && name.ends_with(".published")) {
                std::istringstream lines(files[name]);
                std::string line;
                std::string names;
                while (std::getline(lines, line)) {
                    // Lines starting with # are kept whole, and any other line is cut at its first
                    // space, so "a.jpg 12 34 56" becomes "a.jpg".
                    names += (line.starts_with("#") ? line : line.substr(0, line.find(' '))) + "\n";
                }
                files[name] = names;
            }
        }
    }
    return files;
}

void restoreFolder(const fs::path& folder, const std::map<std::string, std::string>& files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, content] : files) {
        if (name.starts_with(".") && name.ends_with(".published")) {
            // Written anew, no file keeps its time: the manifest's times are no loss.
            std::istringstream lines(content);
            std::string line;
            std::string manifest;
            while (std::getline(lines, line)) {
                // Each name gets three zero fields in place of the ones the snapshot dropped, so
                // "a.jpg" is written as "a.jpg 0 0 0".
                manifest += line + (line.starts_with("#") ? "\n" : " 0 0 0\n");
            }
            writeFile(folder / name, manifest);
        } else {
            writeFile(folder / name, content);
        }
    }
}

void finishInterruptedRun(const fs::path& folder) {
    GalleryLock lock;
    // The lock is taken before finishInterrupted so that recovery runs under the lock a run holds.
    lock.acquire(folder.string());
    StagingArea::finishInterrupted(folder.string());
}

} // namespace vistrel::test
