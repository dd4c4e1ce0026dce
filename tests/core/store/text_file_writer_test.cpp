// The classic pages' writer keeps their bytes exactly, however many lines it holds back
// before a write.

#include "common/run_error.h"
#include "store/text_file_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

using namespace test;

TEST(TextFileWriterTest, EveryLineReachesTheFileInOrderWithItsLineEnd) {
    struct Case {
        const char* name;
        int lines;
        std::size_t lineLength;
    };
    // A page of a few lines, and tables of contents on either side of a block and of many.
    constexpr Case kCases[] = {{"no line", 0, 0},
                               {"one empty line", 1, 0},
                               {"a page", 20, 60},
                               {"just under a block", 1, 64 * 1024 - 3},
                               {"just over a block", 1, 64 * 1024 - 1},
                               {"many blocks", 5000, 97}};
    TempDir dir;
    int number = 0;
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        const std::string path = dir.str("page" + std::to_string(++number) + ".htm");
        std::string expected;
        TextFileWriter writer;
        writer.open(path);
        for (int line = 0; line < test.lines; ++line) {
            std::string text(test.lineLength, static_cast<char>('a' + line % 26));
            writer.writeLine(text);
            expected += text + "\r\n";
        }
        writer.close();
        EXPECT_EQ(readFile(path), expected);
    }
}

TEST(TextFileWriterTest, AnExistingFileIsNeverWrittenOver) {
    TempDir dir;
    writeFile(dir.path() / "page.htm", "the user's own page");
    TextFileWriter writer;
    EXPECT_THROW(writer.open(dir.str("page.htm")), RunError);
    EXPECT_EQ(readFile(dir.path() / "page.htm"), "the user's own page");
}

} // namespace
} // namespace vistrel
