/*
 * Builds a failed lookup's message from the file and reason, and the numbered report text the
 * window shows.
 */
#include "common/file_query_error.h"

namespace vistrel {

FileQueryError::FileQueryError(const std::string& file, const std::string& reason, int errorNumber)
    : RunError("Cannot look up \"" + file + "\": " + reason, file, reason, errorNumber) {}

std::string FileQueryError::reportText() const {
    return "Error Number: " + std::to_string(errorNumber()) + "\n\r " + reason();
}

} // namespace vistrel
