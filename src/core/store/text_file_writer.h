#pragma once

#include "common/descriptor.h"

#include <string>
#include <string_view>

namespace vistrel {

// One output channel: a text file written line by line, every line ended by CR LF, the
// bytes of each line written as they are. Every failure throws RunError naming the file.
class TextFileWriter {
public:
    TextFileWriter() = default;
    ~TextFileWriter() = default;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Creates the file new: an existing file (or link) of that name is an error. An empty
    // path opens a channel that keeps nothing, for a run that writes other pages instead.
    void open(const std::string& path);
    bool isOpen() const { return m_file.isOpen() || m_discarding; }
    const std::string& path() const { return m_path; }

    void writeLine(std::string_view line);

    // Closing a channel that is not open does nothing.
    void close();

private:
    // Writes out the lines kept so far.
    void flush();
    [[noreturn]] void fail(const char* action, int errorNumber);

    Descriptor m_file;
    // Lines not yet written: a page goes out in one write, a long table of contents in
    // blocks, so that the memory it takes stays small.
    std::string m_pending;
    bool m_discarding = false;
    std::string m_path;
};

} // namespace vistrel
