/*
 * Writes a project file through a hidden temporary beside it. open starts the temporary,
 * writeRecord adds records, and commit renames the temporary over the project. discard, which the
 * destructor also runs, removes it instead.
 */
#include "project_file_writer.h"

#include "path_helpers.h"
#include "run_error.h"

#include <filesystem>
#include <system_error>

namespace vistrel {

ProjectFileWriter::~ProjectFileWriter() {
    discard();
}

// For example, "/g/p.dat" gives name "p.dat" and folder "/g/", which yields "/g/.p.dat.tmp". A
// bare "p.dat" yields ".p.dat.tmp".
std::string ProjectFileWriter::temporaryPath(const std::string& projectPath) {
    const std::string name = extractFileName(projectPath);
    const std::string folder = projectPath.substr(0, projectPath.size() - name.size());
    return folder + "." + name + ".tmp";
}

void ProjectFileWriter::open(const std::string& projectPath) {
    // Opening again first throws away any temporary left uncommitted.
    discard();
    m_projectPath = projectPath;
    m_file.open(temporaryPath(projectPath));
}

void ProjectFileWriter::writeRecord(const ProjectRecord& record) {
    m_file.writeLine(formatProjectRecord(record));
}

void ProjectFileWriter::commit() {
    // Committing with nothing open does nothing.
    if (!m_file.isOpen()) {
        return;
    }
    const std::string temporary = m_file.path();
    std::error_code ignored;
    try {
        m_file.close();
    } catch (...) {
        // A close that throws removes the temporary before rethrowing, so the project file stays
        // as it was.
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    std::error_code error;
    std::filesystem::rename(temporary, m_projectPath, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        throw RunError("Cannot write \"" + m_projectPath + "\": " + error.message(), m_projectPath,
                       error.message(), error.value());
    }
}

// noexcept so the destructor can call it, and every failure here is swallowed.
void ProjectFileWriter::discard() noexcept {
    if (!m_file.isOpen()) {
        return;
    }
    const std::string temporary = m_file.path();
    try {
        m_file.close();
    } catch (...) {
        // The file goes away below either way.
    }
    std::error_code error;
    std::filesystem::remove(temporary, error);
}

} // namespace vistrel
