#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace vistrel {

// Which file a copy was made from, or a published file was: its size and modification time.
// A published original keeps both of its source file, so the original in the gallery and
// the picture in the source folder answer alike.
struct FileIdentity {
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of a regular file (a link is not followed); empty when there is none.
std::optional<FileIdentity> identityOf(const std::string& path);
// The identity a file's status gives.
FileIdentity identityOf(const struct stat& status);

} // namespace vistrel
