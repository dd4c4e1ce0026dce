#include "collect/directory_listing.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace vistrel {
namespace {

TEST(DirectoryListing, WildcardsIgnoreLetterCase) {
    struct Case {
        const char* wildcard;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.jpg", "a.jpg", true},
        {"*.jpg", "A.JPG", true},
        {"*.jpg", "a.jpeg", false},
        {"*.jpg", "a.jpg.txt", false},
        {"*.jpg", ".jpg", true},
        {"test*.jpg", "TEST0001.Jpg", true},
        {"test*.jpg", "tes0001.jpg", false},
        {"*.pdx", "test.pdx", true},
        {"a?c.gif", "abc.gif", true},
        {"a?c.gif", "ac.gif", false},
        {"*a*b*", "xxaxxbxx", true},
        {"*a*b", "xxaxxbxxc", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wildcardMatch(c.wildcard, c.name), c.matches) << c.wildcard << " ~ " << c.name;
    }
}

TEST(DirectoryListing, OrderFoldsAsciiCaseThenBreaksTiesByBytes) {
    std::vector<std::string> names = {"b.jpg", "_x.jpg", "a.jpg",  "Z.jpg",
                                      "A.jpg", "a.jpgx", "10.jpg", "9.jpg"};
    std::sort(names.begin(), names.end(), listingOrderLess);
    const std::vector<std::string> expected = {"10.jpg", "9.jpg", "A.jpg", "a.jpg",
                                               "a.jpgx", "b.jpg", "Z.jpg", "_x.jpg"};
    EXPECT_EQ(names, expected);
}

TEST(DirectoryListing, ListsOnlyVisibleRegularFilesThatMatch) {
    test::TempDir dir;
    for (const char* name : {"b.jpg", "A.JPG", "c.jpeg", "d.png", ".hidden.jpg"}) {
        test::writeFile(dir.path() / name, name);
    }
    std::filesystem::create_directory(dir.path() / "folder.jpg");
    std::filesystem::create_symlink(dir.path() / "b.jpg", dir.path() / "link.jpg");
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "broken.jpg");

    EXPECT_EQ(listFiles(dir.str(), {"*.jpg"}),
              (std::vector<std::string>{"A.JPG", "b.jpg", "link.jpg"}));
    EXPECT_EQ(listFiles(dir.str(), {"*.jpg", "*.jpeg"}),
              (std::vector<std::string>{"A.JPG", "b.jpg", "c.jpeg", "link.jpg"}));
    EXPECT_TRUE(listFiles(dir.str(), {"*.bmp"}).empty());
}

TEST(DirectoryListing, MissingFolderIsAnErrorNamingIt) {
    test::TempDir dir;
    try {
        listFiles(dir.str("missing"), {"*.jpg"});
        FAIL() << "expected a RunError";
    } catch (const RunError& error) {
        EXPECT_EQ(error.file(), dir.str("missing"));
        EXPECT_NE(std::string(error.what()).find(dir.str("missing")), std::string::npos);
    }
}

} // namespace
} // namespace vistrel
