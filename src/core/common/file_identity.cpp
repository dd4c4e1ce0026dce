/*
 * Reads a file's size and nanosecond modification time from its status; the path form uses lstat
 * and gives nothing for a link, folder or missing file.
 */
#include "common/file_identity.h"

namespace vistrel {

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return identityOf(status);
}

FileIdentity identityOf(const struct stat& status) {
    return {status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

} // namespace vistrel
