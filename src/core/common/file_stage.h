#pragma once

#include "common/file_identity.h"

#include <string>
#include <vector>

namespace vistrel {

// Where the stages that make a gallery's files put them until the run has made them all (the
// run's staging area). Names are a file's name in the folder of the album the run is at.
class FileStage {
public:
    virtual ~FileStage() = default;

    // The path to write `name` at; staging a name again drops what was staged under it.
    virtual std::string stage(const std::string& name) = 0;
    // A folder of the album ("web") that staged files may go into as "web/NAME".
    virtual void stageFolder(const std::string& name) = 0;
    // A path for the maker's own use, kept only if staged under the same name.
    virtual std::string scratch(const std::string& name) const = 0;
    // What the file staged as `name` is known to be, so that nobody has to look again.
    virtual void noteIdentity(const std::string& name, const FileIdentity& identity) = 0;
    // True when the files go straight into a gallery folder that held none.
    virtual bool isDirect() const = 0;
    // True when staging `name` costs no note of its own (see expectNames).
    virtual bool isExpected(const std::string& name) const = 0;
    // Names about to be staged, listed in one write.
    virtual void expectNames(const std::vector<std::string>& names) = 0;
};

} // namespace vistrel
