#pragma once

#include "project/project_record.h"
#include "store/text_file_writer.h"

#include <string>

namespace vistrel {

// Writes the records of a project file, one line each. A run writes it in its staging area,
// so the gallery's project is replaced only when the whole run has succeeded.
class ProjectFileWriter {
public:
    void open(const std::string& path) { m_file.open(path); }
    bool isOpen() const { return m_file.isOpen(); }
    void writeRecord(const ProjectRecord& record) { m_file.writeLine(formatProjectRecord(record)); }
    void close() { m_file.close(); }

private:
    TextFileWriter m_file;
};

} // namespace vistrel
