/*
 * Writes a table-of-contents HTML page line by line into a SinkLines file. open writes the head,
 * title and heading; each writeEntry or writeAlbumLine then adds one centred paragraph link, and
 * writeEnd writes the closing tags before close. Colours are packed integers turned into hex by
 * colorHex.
 */
#include "render/classic/toc_writer.h"

#include "common/color_store.h"
#include "common/html_text.h"

namespace vistrel {

void TocWriter::open(OutputSink& sink, const std::string& name, const std::string& title,
                     std::int32_t color) {
    m_file.open(sink, name);
    m_file.writeLine("<html>");
    m_file.writeLine("<head>");
    m_file.writeLine("<meta name=\"GENERATOR content Tolvarine Plenograph\">");
    m_file.writeLine("</head>");
    m_file.writeLine("<body background=image2.jpg>");
    m_file.writeLine("<FONT COLOR=\"#" + colorHex(color) + "\">");
    // title is inserted as given, with no escaping here.
    m_file.writeLine("<p align=\"center\" ><big><big><strong>" + title +
                     "</strong></big></big></p>");
    m_file.writeLine(
        "<p align=\"center\"><big><big><strong>Table of Contents</strong></big></big></p>");
}

void TocWriter::writeEntry(const std::string& page, const std::string& caption,
                           std::int32_t color) {
    // page is encoded as a single name and left unquoted in the href, unlike writeAlbumLine's
    // quoted path.
    m_file.writeLine("<p align=\"center\"><a href=" + encodeUrlName(page) + " > <FONT COLOR=\"#" +
                     colorHex(color) + "\">" + caption + " </p>");
}

void TocWriter::writeAlbumLine(const std::string& href, const std::string& textHtml,
                               std::int32_t color) {
    // href is encoded as a relative path, and textHtml goes in as already escaped.
    m_file.writeLine("<p align=\"center\"><a href=\"" + encodeUrlPath(href) + "\"><FONT COLOR=\"#" +
                     colorHex(color) + "\">" + textHtml + "</FONT></a></p>");
}

void TocWriter::writeEnd() {
    m_file.writeLine("</BODY>");
    m_file.writeLine("</HTML>");
}

} // namespace vistrel
