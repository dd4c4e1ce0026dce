#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace vistrel {

// Where the renderers put the files they make, named relative to the gallery folder
// ("test1.htm", "2024/test0.htm"). A run's sink is its staging area; a test's keeps the
// files in memory.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Starts the file `name`; its bytes follow through append, and finish ends it. One file
    // is written at a time.
    virtual void begin(const std::string& name) = 0;
    virtual void append(std::string_view bytes) = 0;
    virtual void finish() = 0;

    // A whole file at once.
    void write(const std::string& name, std::string_view bytes) {
        begin(name);
        append(bytes);
        finish();
    }
};

// The files in memory, by name.
class MemorySink : public OutputSink {
public:
    void begin(const std::string& name) override { m_current = &files[name]; }
    void append(std::string_view bytes) override { m_current->append(bytes); }
    void finish() override { m_current = nullptr; }

    std::map<std::string, std::string> files;

private:
    std::string* m_current = nullptr;
};

// One text file of a sink written line by line, every line ended by CR LF: a page goes out
// in one piece, a long table of contents or project in blocks, so that the memory it takes
// stays small.
class SinkLines {
public:
    SinkLines() = default;
    ~SinkLines() = default;
    SinkLines(const SinkLines&) = delete;
    SinkLines& operator=(const SinkLines&) = delete;

    void open(OutputSink& sink, const std::string& name) {
        close();
        m_sink = &sink;
        m_sink->begin(name);
    }
    bool isOpen() const { return m_sink != nullptr; }
    void writeLine(std::string_view line) {
        m_pending += line;
        m_pending += "\r\n";
        if (m_pending.size() >= kBlockBytes) {
            m_sink->append(m_pending);
            m_pending.clear();
        }
    }
    void close() {
        if (m_sink == nullptr) {
            return;
        }
        OutputSink* sink = m_sink;
        m_sink = nullptr;
        sink->append(m_pending);
        m_pending.clear();
        sink->finish();
    }

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    OutputSink* m_sink = nullptr;
    std::string m_pending;
};

} // namespace vistrel
