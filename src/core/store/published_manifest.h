#pragma once

#include "common/file_identity.h"

#include <map>
#include <optional>
#include <string>

namespace vistrel {

// The files this program published in a gallery, kept beside its project so that the next
// run can take away what it no longer publishes and nothing else: a file the program did not
// write is never listed, and a listed file that has changed since (a user's own page saved
// over it) is no longer the program's, so never removed.
class PublishedManifest {
public:
    using Files = std::map<std::string, FileIdentity>;

    // The files (names relative to the gallery folder) an earlier run listed, each with its
    // identity as published; empty when the gallery has no manifest or it is damaged. One
    // that is no regular file (a planted link or FIFO) throws RunError.
    static std::optional<Files> read(const std::string& path);

    // The file's text for these files.
    static std::string format(const Files& files);
};

} // namespace vistrel
