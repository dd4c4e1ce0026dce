#pragma once

#include <optional>
#include <string>

namespace vistrel {

class GenerationSettings;

// Why a run cannot start, said before anything is touched.
struct RunProblem {
    // True when a setting must change (a usage error to the batch command); false when a
    // folder is the trouble.
    bool inSettings = false;
    std::string message;
};

// The one check of a run before it starts, for the window and the batch command alike: the
// settings a run needs, then the source folder (a new run's pictures, at any depth with
// albums). The destination is checked by destinationProblem once it exists.
std::optional<RunProblem> checkRun(const GenerationSettings& settings);

// Why a run could not write its gallery into folder (missing, a file, not writable: tried
// with a temporary file, so permissions, read-only file systems and full disks all count);
// empty when it can.
std::string destinationProblem(const std::string& folder);

} // namespace vistrel
