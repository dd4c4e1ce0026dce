#pragma once

// Pictures whose metadata the exiv2 command wrote, for the tests that read it back.

#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vistrel::test {

// Sets metadata in the picture at path with exiv2 -M commands ("set Key Value").
inline void tagWithExiv2(const std::filesystem::path& path,
                         const std::vector<std::string>& commands) {
    if (commands.empty()) {
        return;
    }
    std::vector<std::string> arguments = {"exiv2"};
    for (const std::string& command : commands) {
        arguments.push_back("-M" + command);
    }
    arguments.push_back(path.string());
    ASSERT_EQ(runProgram(arguments), 0) << path;
}

// A JPEG at path with metadata set by exiv2 -M commands.
inline void makeTaggedJpeg(const std::filesystem::path& path,
                           const std::vector<std::string>& commands, int width = 16,
                           int height = 12) {
    makeJpeg(path, width, height);
    tagWithExiv2(path, commands);
}

// Overwrites the TIFF header inside the EXIF segment, as a broken writer or a hostile file
// would leave it.
inline void damageExifSegment(const std::filesystem::path& path) {
    std::string bytes = readFile(path);
    const auto exif = bytes.find(std::string("Exif\0\0", 6));
    ASSERT_NE(exif, std::string::npos);
    bytes.replace(exif + 6, 8, 8, '\xff');
    writeFile(path, bytes);
}

} // namespace vistrel::test
