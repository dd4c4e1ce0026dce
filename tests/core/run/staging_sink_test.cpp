// The renderers' files reach the gallery only through the staging area, each created new.

#include "run/staging_sink.h"
#include "store/staging_area.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vistrel {
namespace {

using test::readFile;
using test::writeFile;

// A file whose staged place already holds a link (planted by someone else with access to
// the staging folder) takes the link's place: the link's target is never written.
TEST(StagingSink, NeverWritesThroughAnExistingFileOrLink) {
    test::TempDir dir;
    const std::string target = dir.str("elsewhere.txt");
    writeFile(target, "user's file");
    std::filesystem::create_directories(dir.path() / "site");
    StagingArea staging;
    staging.open(dir.str("site"));
    const std::string staged = staging.stage("test.pdx");
    std::filesystem::create_symlink(target, staged);
    StagingSink sink(staging);
    sink.write("test.pdx", "1,\"a.jpg\"");
    EXPECT_EQ(readFile(target), "user's file");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(staged)));
    EXPECT_EQ(readFile(staged), "1,\"a.jpg\"");
}

TEST(SinkLines, LinesEndInCrLfAndLongFilesArriveWhole) {
    MemorySink sink;
    SinkLines lines;
    lines.open(sink, "long.htm");
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "<p>entry " + std::to_string(i) + "</p>";
        lines.writeLine(line);
        expected += line + "\r\n";
    }
    lines.close();
    EXPECT_EQ(sink.files.at("long.htm"), expected);
}

} // namespace
} // namespace vistrel
