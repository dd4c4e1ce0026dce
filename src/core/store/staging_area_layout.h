#pragma once

// What the staging area keeps inside its folder, shared by the area and the clean-up after a
// killed run, which must read it as the area wrote it.

#include "common/descriptor.h"
#include "common/run_error.h"

#include <cstring>
#include <fcntl.h>
#include <string>

namespace vistrel::staging {

inline constexpr const char* kFilesName = "files";
inline constexpr const char* kCreatedName = "created";
// Entries of the created list: a kind and a name ended by NUL.
inline constexpr char kCreatedFile = 'f';
inline constexpr char kCreatedFolder = 'd';

[[noreturn]] inline void fail(const std::string& action, const std::string& path, int errorNumber) {
    const std::string reason = std::strerror(errorNumber);
    throw RunError("Cannot " + action + " \"" + path + "\": " + reason, path, reason, errorNumber);
}

inline Descriptor openFolder(int at, const char* name) {
    return Descriptor(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace vistrel::staging
