#pragma once

#include <string>

namespace vistrel {

struct RunRequest;

// Before a new run, in the window and the batch command alike: what to tell the user when
// the source folder cannot give a gallery, because it does not exist, is a file, or holds no
// picture the run can take (a run would make an empty gallery); empty when it can, or when
// the settings name no folder or kind yet (validateSettings speaks of those). Throws
// RunError when the folder cannot be read.
std::string sourceFolderProblem(const RunRequest& settings);

} // namespace vistrel
