/*
 * Checks the path helpers: extracting and joining names works on plain text, and fileExists
 * answers a missing path as false but throws a FileQueryError carrying the path, errno and reason
 * for any other failure.
 */
#include "common/file_query_error.h"
#include "common/path_helpers.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

struct JoinCase {
    const char* folder;
    const char* name;
    const char* expected;
};

TEST(PathHelpers, FileNameIsTheTextAfterTheLastSeparator) {
    EXPECT_EQ(extractFileName("/pics/a.jpg"), "a.jpg");
    EXPECT_EQ(extractFileName("a.jpg"), "a.jpg");
    EXPECT_EQ(extractFileName("/pics/"), "");
    EXPECT_EQ(extractFileName(""), "");
}

TEST(PathHelpers, JoinPathKeepsARootsOwnSeparator) {
    EXPECT_EQ(joinPath("/site", "test0.htm"), "/site/test0.htm");
    // The join always adds a separator, so a root folder gives a doubled one.
    EXPECT_EQ(joinPath("/", "test0.htm"), "//test0.htm");
}

TEST(PathHelpers, FileExistsAnswersNotFoundAsFalse) {
    test::TempDir dir;
    test::writeFile(dir.path() / "a.jpg", "x");
    EXPECT_TRUE(fileExists(dir.str("a.jpg")));
    EXPECT_TRUE(fileExists(dir.str()));
    EXPECT_FALSE(fileExists(dir.str("missing.jpg")));
    EXPECT_FALSE(fileExists(dir.str("missing/a.jpg")));
    // A path through a file: a component that is no folder.
    EXPECT_FALSE(fileExists(dir.str("a.jpg/b.jpg")));
    EXPECT_FALSE(fileExists(""));
}

TEST(PathHelpers, FileExistsReportsOtherFailuresWithTheirNumber) {
    test::TempDir dir;
    // A 300-byte name passes the usual 255-byte limit on one name, so the query fails for a reason
    // other than not found.
    const std::string tooLong = dir.str(std::string(300, 'x'));
    try {
        fileExists(tooLong);
        FAIL() << "expected a FileQueryError";
    } catch (const FileQueryError& error) {
        EXPECT_EQ(error.file(), tooLong);
        EXPECT_NE(error.errorNumber(), 0);
        // The report puts the number first, then a newline and a carriage return before the
        // reason.
        EXPECT_EQ(error.reportText(), "Error Number: " + std::to_string(error.errorNumber()) +
                                          "\n\r " + error.reason());
        EXPECT_FALSE(error.reason().empty());
    }
}

} // namespace
} // namespace vistrel
