/*
 * Writes CRLF-terminated text lines through stdio to a newly created file, or discards them all
 * when opened with an empty path. Every failure closes the stream and throws a RunError that
 * carries the path, the strerror text and errno.
 */
#include "text_file_writer.h"

#include "file_operations.h"
#include "run_error.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vistrel {

TextFileWriter::~TextFileWriter() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

void TextFileWriter::open(const std::string& path) {
    // Reopening first closes any previous file, which can itself throw if flushing that file
    // fails.
    close();
    m_path = path;
    if (path.empty()) {
        // No file is created; writeLine returns at once until the next close or open.
        m_discarding = true;
        return;
    }
    const int fd = createNewFile(path);
    // errno is cleared so that a failure which sets none reports the generic input/output error in
    // fail.
    errno = 0;
    m_file = ::fdopen(fd, "wb");
    if (m_file == nullptr) {
        // On failure fdopen does not take the descriptor, so it is closed here before throwing.
        const int errorNumber = errno;
        ::close(fd);
        fail("create", errorNumber);
    }
}

void TextFileWriter::writeLine(std::string_view line) {
    static constexpr char kLineEnd[] = "\r\n";
    if (m_discarding) {
        return;
    }
    if (m_file == nullptr) {
        fail("write", EBADF);
    }
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() ||
        std::fwrite(kLineEnd, 1, 2, m_file) != 2) {
        fail("write", errno);
    }
}

void TextFileWriter::close() {
    m_discarding = false;
    if (m_file == nullptr) {
        return;
    }
    std::FILE* file = m_file;
    // m_file is cleared before fclose so that fail does not close the same stream a second time.
    m_file = nullptr;
    errno = 0;
    // Buffered lines reach the disk here, so a full disk shows up now.
    if (std::fclose(file) != 0) {
        fail("write", errno);
    }
}

void TextFileWriter::fail(const char* action, int errorNumber) {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    const std::string reason =
        errorNumber != 0 ? std::strerror(errorNumber) : std::string("input/output error");
    throw RunError(std::string("Cannot ") + action + " \"" + m_path + "\": " + reason, m_path,
                   reason, errorNumber);
}

} // namespace vistrel
