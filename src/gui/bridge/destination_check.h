#pragma once

#include <QString>

namespace vistrel {

// Why a run could not write its gallery into folder ("does not exist", "is not a folder",
// "cannot be written to"), as a message for the user; empty when it can. Writing is tried
// with a temporary file, so permissions, read-only file systems and full disks all count.
QString destinationProblem(const QString& folder);

} // namespace vistrel
