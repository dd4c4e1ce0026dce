#pragma once

#include "project_record.h"
#include "text_file_writer.h"

#include <string>

namespace vistrel {

// Writes a project file so that it is never seen half written: the records go to a hidden
// temporary file beside it, which replaces the project file only when the run finishes.
// A run that stops leaves the earlier project as it was.
class ProjectFileWriter {
public:
    ProjectFileWriter() = default;
    ~ProjectFileWriter();
    ProjectFileWriter(const ProjectFileWriter&) = delete;
    ProjectFileWriter& operator=(const ProjectFileWriter&) = delete;

    void open(const std::string& projectPath);
    bool isOpen() const { return m_file.isOpen(); }
    void writeRecord(const ProjectRecord& record);
    // Closes the file and puts it in place of the project file.
    void commit();
    // Closes and removes the temporary file; does nothing when none is open.
    void discard() noexcept;

    // The hidden file beside projectPath that takes the records until commit.
    static std::string temporaryPath(const std::string& projectPath);

private:
    TextFileWriter m_file;
    std::string m_projectPath;
};

} // namespace vistrel
