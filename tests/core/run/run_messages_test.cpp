#include "run/run_messages.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

LeftOutFiles filesOf(LeftOutReason reason, std::initializer_list<const char*> names) {
    LeftOutFiles files;
    for (const char* name : names) {
        files.push_back({name, reason, ""});
    }
    return files;
}

TEST(LeftOutFilesMessage, OneSentencePerReasonNamingUpToThreeFiles) {
    const auto link = LeftOutReason::LinkOutside;
    const auto special = LeftOutReason::NotRegular;
    const auto notPicture = LeftOutReason::NotPicture;
    const auto tooLarge = LeftOutReason::TooLarge;
    struct Case {
        LeftOutFiles files;
        long long maxPixels;
        std::string expected;
    };
    LeftOutFiles mixed = filesOf(tooLarge, {"bomb.jpg"});
    for (const LeftOutFile& file : filesOf(notPicture, {"notes.jpg", "cut.jpg"})) {
        mixed.push_back(file);
    }
    mixed.push_back({"key.jpg", link, "leads outside the folder"});
    mixed.push_back({"pipe.jpg", special, "a FIFO"});
    const Case cases[] = {
        {{}, 200'000'000, ""},
        {filesOf(notPicture, {"notes.jpg"}), 200'000'000,
         "1 file is not a picture and was left out: notes.jpg."},
        {filesOf(notPicture, {"notes.jpg", "cut.jpg"}), 200'000'000,
         "2 files are not pictures and were left out: notes.jpg, cut.jpg."},
        {filesOf(link, {"key.jpg"}), 200'000'000,
         "1 link to a file outside the folder was left out: key.jpg."},
        {filesOf(link, {"a.jpg", "b.jpg", "c.jpg"}), 200'000'000,
         "3 links to files outside the folder were left out: a.jpg, b.jpg, c.jpg."},
        {filesOf(special, {"pipe.jpg"}), 200'000'000,
         "1 file is not a regular file and was left out: pipe.jpg."},
        {filesOf(special, {"a", "b", "c", "d", "e"}), 200'000'000,
         "5 files are not regular files and were left out: a, b, c and 2 more."},
        {filesOf(tooLarge, {"bomb.jpg"}), 200'000'000,
         "1 picture is larger than 200 megapixels and was left out: bomb.jpg."},
        {filesOf(tooLarge, {"a.jpg", "b.jpg"}), 1'500'000,
         "2 pictures are larger than 1.5 megapixels and were left out: a.jpg, b.jpg."},
        // Whatever order they came in, the reasons keep theirs.
        {mixed, 200'000'000,
         "1 link to a file outside the folder was left out: key.jpg. 1 file is not a regular "
         "file and was left out: pipe.jpg. 2 files are not pictures and were left out: "
         "notes.jpg, cut.jpg. 1 picture is larger than 200 megapixels and was left out: "
         "bomb.jpg."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leftOutFilesMessage(c.files, c.maxPixels), c.expected);
    }
}

} // namespace
} // namespace vistrel
