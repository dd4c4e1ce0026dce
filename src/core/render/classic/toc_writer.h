#pragma once

#include "common/output_sink.h"

#include <cstdint>
#include <string>

namespace vistrel {

// The table-of-contents page: its head, one entry per placed picture, and the closing
// lines that only some runs write.
class TocWriter {
public:
    // Starts the page `name` in the sink and writes its eight head lines.
    void open(OutputSink& sink, const std::string& name, const std::string& title,
              std::int32_t color);
    // One entry linking the caption to the gallery page that shows the picture.
    void writeEntry(const std::string& page, const std::string& caption, std::int32_t color);
    void writeEnd();
    // In a gallery of albums: a line linking to another album's table of contents (href
    // relative and not yet encoded, text escaped already).
    void writeAlbumLine(const std::string& href, const std::string& textHtml, std::int32_t color);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }

private:
    SinkLines m_file;
};

} // namespace vistrel
