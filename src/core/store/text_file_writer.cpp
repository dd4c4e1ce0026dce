#include "store/text_file_writer.h"

#include "common/file_operations.h"
#include "common/run_error.h"

#include <cerrno>
#include <cstring>

namespace vistrel {

namespace {

// A page is a few kilobytes and goes out whole; a table of contents of many thousand
// pictures goes out in blocks of about this size.
constexpr std::size_t kBlockBytes = 64 * 1024;

} // namespace

void TextFileWriter::open(const std::string& path) {
    close();
    m_path = path;
    if (path.empty()) {
        m_discarding = true;
        return;
    }
    m_file.reset(createNewFile(path));
}

void TextFileWriter::writeLine(std::string_view line) {
    if (m_discarding) {
        return;
    }
    if (!m_file.isOpen()) {
        fail("write", EBADF);
    }
    m_pending += line;
    m_pending += "\r\n";
    if (m_pending.size() >= kBlockBytes) {
        flush();
    }
}

void TextFileWriter::flush() {
    errno = 0;
    if (!writeAllTo(m_file.get(), m_pending)) {
        fail("write", errno);
    }
    m_pending.clear();
}

void TextFileWriter::close() {
    m_discarding = false;
    if (!m_file.isOpen()) {
        return;
    }
    if (!m_pending.empty()) {
        flush();
    }
    // A late write error (a full disk on a network folder) shows up here.
    if (m_file.release() != 0) {
        fail("write", errno);
    }
}

void TextFileWriter::fail(const char* action, int errorNumber) {
    m_file.reset();
    m_pending.clear();
    const std::string reason =
        errorNumber != 0 ? std::strerror(errorNumber) : std::string("input/output error");
    throw RunError(std::string("Cannot ") + action + " \"" + m_path + "\": " + reason, m_path,
                   reason, errorNumber);
}

} // namespace vistrel
