/*
 * Writes each renderer file into the staging area: begin creates the file, append writes bytes to
 * it, and finish releases it. Every failure goes through fail, which throws a RunError carrying
 * the staged path.
 */
#include "run/staging_sink.h"

#include "common/file_operations.h"
#include "common/run_error.h"
#include "store/staging_area.h"

#include <cerrno>
#include <cstring>

namespace vistrel {

void StagingSink::begin(const std::string& name) {
    // Any file still held from an earlier begin is dropped before the next name is staged.
    m_file.reset();
    m_path = m_staging.stage(name);
    m_file.reset(createNewFile(m_path));
}

void StagingSink::append(std::string_view bytes) {
    // errno is cleared so that a failed write that sets none reaches fail as zero and reads
    // "input/output error".
    errno = 0;
    if (!bytes.empty() && !writeAllTo(m_file.get(), bytes)) {
        fail(errno);
    }
}

void StagingSink::finish() {
    // A late write error (a full disk on a network folder) shows up here.
    if (m_file.isOpen() && m_file.release() != 0) {
        fail(errno);
    }
}

void StagingSink::fail(int errorNumber) {
    m_file.reset();
    const std::string reason =
        errorNumber != 0 ? std::strerror(errorNumber) : std::string("input/output error");
    throw RunError("Cannot write \"" + m_path + "\": " + reason, m_path, reason, errorNumber);
}

} // namespace vistrel
