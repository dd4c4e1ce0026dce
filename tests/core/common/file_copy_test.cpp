// A copy comes out the same whichever way the file systems let it be made (a clone, the
// kernel's copy, plain reads and writes), and one that cannot be made names the file at
// fault. A file judged as a picture is copied from what the judgement read.

#include "collect/picture_signature.h"
#include "common/file_operations.h"
#include "common/regular_file.h"
#include "run_fixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

namespace vistrel {
namespace {

using namespace test;
using namespace std::string_literals;

const std::string kJpegHead = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00"s;

// Bytes that are no run of one value, so that a copy from the wrong place shows.
std::string patternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 251) % 251);
    }
    return bytes;
}

struct timespec modificationTime(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mtim;
}

class FileCopyTest : public ::testing::Test {
protected:
    FileCopyTest() {
        // More than one buffer of plain reads, and not a whole number of them.
        writeSource(patternBytes(200'000 + 17));
    }
    ~FileCopyTest() override { setCopyFaults({}); }

    void writeSource(const std::string& bytes) {
        m_bytes = bytes;
        writeFile(source(), bytes);
        // A time with nanoseconds, as a camera's card rarely gives: the copy must keep it all.
        const struct timespec times[2] = {{1'600'000'000, 123'456'789},
                                          {1'500'000'000, 987'654'321}};
        ASSERT_EQ(::utimensat(AT_FDCWD, source().c_str(), times, 0), 0);
    }
    std::string source() const { return m_dir.str("source.jpg"); }

    void expectCopyOfSource(const std::string& copy, const std::string& what) const {
        EXPECT_EQ(readFile(copy), m_bytes) << what;
        const struct timespec copied = modificationTime(copy);
        const struct timespec original = modificationTime(source());
        EXPECT_EQ(copied.tv_sec, original.tv_sec) << what;
        EXPECT_EQ(copied.tv_nsec, original.tv_nsec) << what;
    }

    TempDir m_dir;
    std::string m_bytes;
};

TEST_F(FileCopyTest, TheCopyIsTheSameWhicheverWayTheFileSystemsAllow) {
    struct Case {
        const char* what;
        int cloneError;
        int rangeError;
    };
    const Case cases[] = {
        {"as this file system allows", 0, 0},
        {"no clone on this file system", EOPNOTSUPP, 0},
        {"clone across file systems", EXDEV, 0},
        {"clone refused for these files", EINVAL, 0},
        {"kernel copy across file systems", EOPNOTSUPP, EXDEV},
        {"kernel without the copy call", EOPNOTSUPP, ENOSYS},
        {"kernel copy refused for these files", EINVAL, EINVAL},
        {"kernel copy not for this file system", ENOTTY, EOPNOTSUPP},
    };
    int number = 0;
    for (const Case& c : cases) {
        setCopyFaults({c.cloneError, c.rangeError});
        // The second copy goes the way the first one learnt.
        for (int copy = 0; copy < 2; ++copy) {
            const std::string target = m_dir.str("copy" + std::to_string(++number) + ".jpg");
            copyToNewFile(source(), target);
            expectCopyOfSource(target, c.what);
        }
    }
}

TEST_F(FileCopyTest, ACopyThatFailsForAnotherReasonNamesTheFileAtFault) {
    struct Case {
        int error;
        // The source for a read error, else the copy.
        bool sourceAtFault;
    };
    const Case cases[] = {{ENOSPC, false}, {EFBIG, false}, {EDQUOT, false}, {EIO, true}};
    int number = 0;
    for (const Case& c : cases) {
        setCopyFaults({EOPNOTSUPP, c.error});
        const std::string target = m_dir.str("copy" + std::to_string(++number) + ".jpg");
        try {
            copyToNewFile(source(), target);
            ADD_FAILURE() << "no failure for " << std::strerror(c.error);
        } catch (const RunError& error) {
            EXPECT_EQ(error.errorNumber(), c.error);
            EXPECT_EQ(error.file(), c.sourceAtFault ? source() : target);
            EXPECT_THAT(error.what(), ::testing::HasSubstr(std::strerror(c.error)));
        }
    }
    // A failure teaches later copies nothing: with the fault gone they copy again.
    setCopyFaults({});
    copyToNewFile(source(), m_dir.str("after.jpg"));
    expectCopyOfSource(m_dir.str("after.jpg"), "after the failures");
}

// Around the size read whole, a JPEG is judged alike by its one read or by its head and
// tail, and its copy from the open file holds the same bytes and time.
TEST_F(FileCopyTest, AJudgedFileIsCopiedFromWhatItsJudgementRead) {
    const std::size_t edge = kWholeReadBytes;
    struct Case {
        std::size_t size;
        bool endMarker;
        PictureSignature expected;
    };
    const Case cases[] = {
        {100, true, PictureSignature::Picture},        {100, false, PictureSignature::CutShort},
        {5000, false, PictureSignature::CutShort},     {edge, true, PictureSignature::Picture},
        {edge, false, PictureSignature::CutShort},     {edge + 1, true, PictureSignature::Picture},
        {edge + 1, false, PictureSignature::CutShort}, {edge * 3, true, PictureSignature::Picture},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Picture data never holds 0xFF, so only the end marker ends it.
        std::string bytes = kJpegHead + std::string(c.size - kJpegHead.size() - 2, '\x12');
        bytes += c.endMarker ? "\xFF\xD9"s : "\x34\x56"s;
        writeSource(bytes);
        const std::string what = std::to_string(c.size) + (c.endMarker ? " whole" : " cut");
        const RegularFile file(source(), LinkPolicy::refuseLinks());
        std::string wholeFile;
        EXPECT_EQ(judgeOpenFile(file, wholeFile), c.expected) << what;
        EXPECT_EQ(readPictureSignature(source()), c.expected) << what;
        EXPECT_EQ(wholeFile.empty(), c.size > kWholeReadBytes) << what;
        const std::string target = m_dir.str("judged" + std::to_string(++number) + ".jpg");
        copyOpenFile(file, source(), target, wholeFile.empty() ? nullptr : &wholeFile);
        expectCopyOfSource(target, what);
    }
}

} // namespace
} // namespace vistrel
