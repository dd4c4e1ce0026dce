#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vistrel {

// One line of a project file: a placed picture with the settings it was placed with.
struct ProjectRecord {
    std::int32_t pictureNumber = 0;
    std::string pictureName;
    std::string sourceFolder;
    std::string destinationFolder;
    int manualCaptions = 0;
    int captionLinks = 0;
    std::string perPage;
    std::string prefix;
    std::string title;
    std::string caption;
    std::string backgroundName;
    std::int32_t textColor = 0;
    // Absent when nothing had set a link when the record was written: the line then ends
    // with the comma after the colour.
    std::optional<std::string> hyperlinkTarget;

    bool operator==(const ProjectRecord&) const = default;
};

// The record's line without its line end: numbers bare, texts in double quotes with any
// double quote inside doubled.
std::string formatProjectRecord(const ProjectRecord& record);

} // namespace vistrel
