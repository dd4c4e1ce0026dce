#pragma once

#include "common/run_error.h"
#include "common/run_host.h"

namespace vistrel {

// Ends the run between two files when its host asked for that.
inline void stopIfRequested(RunHost& host) {
    if (host.stopRequested()) {
        throw RunStopped();
    }
}

} // namespace vistrel
