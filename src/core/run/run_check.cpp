/*
 * Checks a run before it starts. checkRun reports a settings error (marked inSettings) or a source
 * folder problem as a RunProblem. destinationProblem tests a destination folder by creating,
 * writing and removing a temporary file in it, and returns a sentence for the user, or empty when
 * the folder can be written.
 */
#include "run/run_check.h"

#include "collect/source_check.h"
#include "common/run_error.h"
#include "run/gallery_run.h"
#include "run/generation_settings.h"

#include <cerrno>
#include <cstring>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

std::optional<RunProblem> checkRun(const GenerationSettings& settings) {
    try {
        GalleryRun::validateSettings(settings.request());
    } catch (const SettingsError& error) {
        // A rejected setting is the only problem marked inSettings.
        return RunProblem{true, error.what()};
    }
    // A modify run is only checked for its settings; the source folder check below applies to new
    // runs alone.
    if (settings.modifyExisting() == Choice::On) {
        return std::nullopt;
    }
    try {
        if (std::string problem = sourceFolderProblem(settings.request()); !problem.empty()) {
            return RunProblem{false, std::move(problem)};
        }
    } catch (const RunError& error) {
        // A source folder check that throws is reported like one that returns a problem, as a
        // folder trouble.
        return RunProblem{false, error.what()};
    }
    return std::nullopt;
}

std::string destinationProblem(const std::string& folder) {
    struct stat status {};
    // An empty name and any stat failure are both reported as a missing folder.
    if (folder.empty() || ::stat(folder.c_str(), &status) != 0) {
        return "The destination folder \"" + folder +
               "\" does not exist. Choose an existing folder.";
    }
    if (!S_ISDIR(status.st_mode)) {
        return "The destination \"" + folder + "\" is a file, not a folder. Choose a folder.";
    }
    std::string probe = folder + "/.vistrel-write-check-XXXXXX";
    // mkstemp replaces the XXXXXX in probe in place, so probe then names the file to unlink.
    const int fd = ::mkstemp(probe.data());
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        // Writing a byte, not just creating the file, lets a full disk show; a short write that
        // leaves errno at zero counts as EIO.
        if (::write(fd, "x", 1) != 1) {
            error = errno != 0 ? errno : EIO;
        }
        // A close error is kept only when no earlier error was recorded, so the first cause is the
        // one reported.
        if (::close(fd) != 0 && error == 0) {
            error = errno;
        }
        ::unlink(probe.c_str());
    }
    if (error != 0) {
        return "The destination folder \"" + folder + "\" cannot be written to (" +
               std::strerror(error) + "). Choose a folder you may write in.";
    }
    return {};
}

} // namespace vistrel
