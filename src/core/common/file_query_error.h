#pragma once

#include "common/run_error.h"

namespace vistrel {

// The file system failed to answer whether a file exists, for a reason other than
// "not found". The window reports it in its own numbered form.
class FileQueryError : public RunError {
public:
    FileQueryError(const std::string& file, const std::string& reason, int errorNumber);

    // "Error Number: N", a line feed, a carriage return, one space and the reason.
    std::string reportText() const;
};

} // namespace vistrel
