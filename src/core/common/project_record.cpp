/*
 * Writes a ProjectRecord as one comma-separated line, with numbers as bare decimals and texts
 * quoted by appendText, fields in the order the struct declares them. An absent hyperlinkTarget
 * leaves the line ending with the comma after textColor, while an empty one that is present writes
 * two quotes.
 */
#include "common/project_record.h"

namespace vistrel {

namespace {

// The text a"b becomes "a""b", so a reader can tell a doubled quote inside from the closing one.
void appendText(std::string& line, const std::string& text) {
    line.push_back('"');
    for (const char c : text) {
        line.push_back(c);
        if (c == '"') {
            line.push_back('"');
        }
    }
    line.push_back('"');
}

} // namespace

std::string formatProjectRecord(const ProjectRecord& record) {
    std::string line = std::to_string(record.pictureNumber);
    line.push_back(',');
    appendText(line, record.pictureName);
    line.push_back(',');
    appendText(line, record.sourceFolder);
    line.push_back(',');
    appendText(line, record.destinationFolder);
    // Both flags are written as plain integers, unquoted like the picture number.
    line += ',' + std::to_string(record.manualCaptions) + ',' +
            std::to_string(record.captionLinks) + ',';
    appendText(line, record.perPage);
    line.push_back(',');
    appendText(line, record.prefix);
    line.push_back(',');
    appendText(line, record.title);
    line.push_back(',');
    appendText(line, record.caption);
    line.push_back(',');
    appendText(line, record.backgroundName);
    line += ',' + std::to_string(record.textColor) + ',';
    if (record.hyperlinkTarget) {
        appendText(line, *record.hyperlinkTarget);
    }
    return line;
}

} // namespace vistrel
