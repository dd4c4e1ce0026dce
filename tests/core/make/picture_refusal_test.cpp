// What the picture maker refuses: files that are no readable picture, pictures whose header
// claims more than a run allows, and how libvips' complaints reach the outcome instead of
// the terminal.

#include "picture_processor_fixture.h"
#include "run/generation_settings.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {
namespace {

using namespace test;
using ::testing::HasSubstr;
using vips::VImage;

// Everything written to the process's standard error while it lives, libvips' own
// printing included.
class StderrCapture {
public:
    explicit StderrCapture(const std::filesystem::path& file) : m_file(file) {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }

    std::string text() {
        restore();
        return readFile(m_file);
    }

private:
    void restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
    }

    std::filesystem::path m_file;
    int m_saved = -1;
};

// A busy picture, so that its JPEG has a long scan to cut or damage; seeded, so that the
// damage lands on the same bytes every time.
VImage noisePicture(int width, int height) {
    std::vector<VImage> bands;
    for (int seed = 1; seed <= 3; ++seed) {
        bands.push_back(VImage::gaussnoise(width, height, VImage::option()->set("seed", seed)));
    }
    return VImage::bandjoin(bands).cast(VIPS_FORMAT_UCHAR);
}

std::string jpegBytes(const VImage& picture, bool optimised = false) {
    void* data = nullptr;
    std::size_t size = 0;
    picture.write_to_buffer(
        ".jpg", &data, &size,
        VImage::option()->set("strip", true)->set("optimize_coding", optimised));
    std::string bytes(static_cast<const char*>(data), size);
    g_free(data);
    return bytes;
}

std::string firstHalf(const std::string& bytes) {
    return bytes.substr(0, bytes.size() / 2);
}

struct SourceCase {
    const char* file;
    std::function<void(const std::filesystem::path&)> make;
};

TEST_F(PictureProcessorTest, WhatIsNoReadablePictureFailsAloneAndQuietly) {
    const std::vector<SourceCase> cases = {
        {"empty.jpg", [](const auto& path) { writeFile(path, ""); }},
        {"text.jpg", [](const auto& path) { writeFile(path, "just some text\n"); }},
        {"cut.jpg",
         [](const auto& path) { writeFile(path, firstHalf(jpegBytes(noisePicture(600, 400)))); }},
        {"cut.png",
         [](const auto& path) {
             noisePicture(600, 400).pngsave(path.c_str());
             writeFile(path, firstHalf(readFile(path)));
         }},
        {"cut.gif",
         [](const auto& path) {
             noisePicture(300, 200).gifsave(path.c_str());
             writeFile(path, firstHalf(readFile(path)));
         }},
        // A picture, but of a kind no gallery shows, whatever its name says.
        {"tiff.jpg", [](const auto& path) { quarterPicture(30, 20).tiffsave(path.c_str()); }},
        {"fifo.jpg", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"folder.jpg", [](const auto& path) { std::filesystem::create_directory(path); }},
        // The run resolves the links it accepts; one that reaches the maker is not followed.
        {"link.jpg",
         [](const auto& path) {
             std::filesystem::create_symlink(path.parent_path() / "good.jpg", path);
         }},
    };
    quarterPicture(300, 200).jpegsave(m_dir.str("good.jpg").c_str());
    std::vector<PictureJob> jobs = {job("good.jpg")};
    for (const SourceCase& source : cases) {
        source.make(m_dir.path() / source.file);
        jobs.push_back(job(source.file));
    }

    StderrCapture terminal(m_dir.path() / "stderr.txt");
    const auto outcomes = process(jobs);
    const std::string printed = terminal.text();

    EXPECT_TRUE(outcomes[0].ok) << outcomes[0].error;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PictureOutcome& outcome = outcomes[i + 1];
        SCOPED_TRACE(cases[i].file);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.failure, PictureFailure::NotPicture);
        EXPECT_FALSE(outcome.error.empty());
    }
    EXPECT_THAT(printed, ::testing::Not(HasSubstr("WARNING"))) << printed;
    EXPECT_EQ(copiesMade(),
              (std::vector<std::string>{"good.jpg", "thumbs/good.jpg", "thumbs/good@2x.jpg"}));
}

struct ComplaintCase {
    const char* file;
    // Makes the picture from the bytes of a good JPEG.
    std::function<std::string(const std::string&)> damage;
    const char* warning;
};

TEST_F(PictureProcessorTest, DamagedPicturesHaveComplaintsWhateverThreadRaisesThem) {
    const std::vector<ComplaintCase> cases = {
        // Read with the header, on the thread that makes the picture.
        {"junk-in-header.jpg",
         [](const std::string& bytes) {
             const std::size_t table = bytes.find("\xff\xdb");
             return bytes.substr(0, table) + "\x11\x22" + bytes.substr(table);
         },
         "extraneous bytes before marker"},
        // Met while decoding, on one of libvips' worker threads.
        {"junk-in-scan.jpg",
         [](const std::string& bytes) {
             std::string damaged = bytes;
             damaged.replace(bytes.size() / 2, 50, 50, '\xff');
             return damaged;
         },
         "premature end of data segment"},
    };
    const std::string good = jpegBytes(noisePicture(600, 400));
    writeFile(m_dir.path() / "clean.jpg", good);
    std::vector<PictureJob> jobs = {job("clean.jpg")};
    for (const ComplaintCase& complaint : cases) {
        writeFile(m_dir.path() / complaint.file, complaint.damage(good));
        jobs.push_back(job(complaint.file));
    }

    StderrCapture terminal(m_dir.path() / "stderr.txt");
    const auto outcomes = process(jobs);
    const std::string printed = terminal.text();

    EXPECT_TRUE(outcomes[0].ok) << outcomes[0].error;
    EXPECT_THAT(outcomes[0].warnings, ::testing::IsEmpty());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_TRUE(outcomes[i + 1].ok) << outcomes[i + 1].error;
        // libvips keeps one error buffer for every thread, so the reason's text may come with
        // another picture's line when two damaged pictures decode at once; that the picture
        // has a complaint, and the clean one none, holds whatever the timing.
        EXPECT_THAT(outcomes[i + 1].warnings, ::testing::Not(::testing::IsEmpty()));
    }
    bool reasonsHeard = false;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (const PictureOutcome& outcome : outcomes) {
            for (const std::string& line : outcome.warnings) {
                reasonsHeard = reasonsHeard || line.find(cases[i].warning) != std::string::npos;
            }
        }
    }
    EXPECT_TRUE(reasonsHeard);
    EXPECT_THAT(printed, ::testing::Not(HasSubstr("WARNING"))) << printed;
}

// A JPEG of a few hundred bytes whose frame header claims width x height.
std::string claimedJpeg(int width, int height) {
    std::string bytes = jpegBytes(quarterPicture(8, 8), true);
    const std::size_t frame = bytes.find("\xff\xc0");
    EXPECT_NE(frame, std::string::npos);
    // Marker, length, precision, then height and width, big-endian.
    const auto put = [&](std::size_t at, int value) {
        bytes[at] = static_cast<char>((value >> 8) & 0xff);
        bytes[at + 1] = static_cast<char>(value & 0xff);
    };
    put(frame + 5, height);
    put(frame + 7, width);
    return bytes;
}

// A BMP header alone, claiming width x height pixels of 24 bits.
std::string claimedBmp(int width, int height) {
    std::string bytes = "BM";
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    put(54, 4); // the file's size
    put(0, 4);  // reserved
    put(54, 4); // where the pixels start
    put(40, 4); // the bitmap header's size
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);  // planes
    put(24, 2); // bits a pixel
    put(0, 4);  // no compression
    for (int i = 0; i < 5; ++i) {
        put(0, 4); // sizes, resolutions and colours left to the reader
    }
    return bytes;
}

struct LimitCase {
    const char* file;
    long long maxPixels;
    bool made;
};

TEST_F(PictureProcessorTest, PixelLimitCountsEveryFrameBeforeDecoding) {
    quarterPicture(300, 200).jpegsave(m_dir.str("still.jpg").c_str());
    VImage strip = VImage::black(200, 500, VImage::option()->set("bands", 3)).copy_memory();
    strip.set("page-height", 100);
    strip.gifsave(m_dir.str("moving.gif").c_str());
    writeFile(m_dir.path() / "bomb.jpg", claimedJpeg(30000, 30000));
    writeFile(m_dir.path() / "bomb.bmp", claimedBmp(30000, 30000));
    const std::vector<LimitCase> cases = {
        {"still.jpg", 0, true},
        {"still.jpg", 60000, true},
        {"still.jpg", 59999, false},
        {"moving.gif", 100000, true},
        {"moving.gif", 99999, false},
        {"bomb.jpg", kDefaultMaxPixels, false},
        {"bomb.bmp", kDefaultMaxPixels, false},
    };
    for (const LimitCase& limit : cases) {
        SCOPED_TRACE(std::string(limit.file) + " " + std::to_string(limit.maxPixels));
        std::filesystem::remove_all(m_dir.path() / "web");
        std::filesystem::remove_all(m_dir.path() / "thumbs");
        SetUp();
        PictureJob limited = job(limit.file);
        limited.maxPixels = limit.maxPixels;
        const PictureOutcome outcome = process({limited})[0];
        EXPECT_EQ(outcome.ok, limit.made) << outcome.error;
        EXPECT_EQ(outcome.failure, limit.made ? PictureFailure::None : PictureFailure::TooLarge);
        EXPECT_EQ(copiesMade().size(), limit.made ? 3U : 0U);
    }
}

// The sanitizers' shadow memory and quarantine add their own megabytes to the peak.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakMegabytes = 400;
#else
constexpr long kPeakMegabytes = 100;
#endif

TEST_F(PictureProcessorTest, ClaimedBombsAreRefusedWithinAFewMegabytes) {
    // In a process of its own, so that its peak memory is the test's alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeFile(m_dir.path() / "bomb.jpg", claimedJpeg(30000, 30000));
    writeFile(m_dir.path() / "bomb.bmp", claimedBmp(30000, 30000));
    ASSERT_LT(std::filesystem::file_size(m_dir.path() / "bomb.jpg"), 400U);
    std::vector<PictureJob> bombs = {job("bomb.jpg"), job("bomb.bmp")};
    for (PictureJob& bomb : bombs) {
        bomb.maxPixels = kDefaultMaxPixels;
    }
    EXPECT_EXIT(
        {
            const auto outcomes = process(bombs);
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            const long peakMegabytes = usage.ru_maxrss / 1024;
            bool refused = true;
            for (const PictureOutcome& outcome : outcomes) {
                refused = refused && outcome.failure == PictureFailure::TooLarge;
            }
            std::fprintf(stderr, "refused %d, peak %ld MB\n", refused, peakMegabytes);
            std::_Exit(refused && peakMegabytes < kPeakMegabytes ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

struct BudgetCase {
    const char* file;
    long long maxPixels;
    PictureFailure failure;
};

TEST_F(PictureProcessorTest, PicturesBeyondTheMemoryBudgetAreRefusedUnderALimit) {
    // A GIF is decoded whole, at several bytes a pixel; a baseline JPEG a few lines at a time.
    const VImage picture = quarterPicture(3000, 2000);
    picture.gifsave(m_dir.str("whole.gif").c_str());
    picture.jpegsave(m_dir.str("lines.jpg").c_str());
    const std::vector<BudgetCase> cases = {
        {"whole.gif", kDefaultMaxPixels, PictureFailure::TooLarge},
        {"lines.jpg", kDefaultMaxPixels, PictureFailure::None},
        // Without a limit the picture is made, alone.
        {"whole.gif", 0, PictureFailure::None},
    };
    const auto processor = makeVipsPictureProcessor(2, 40'000'000);
    for (const BudgetCase& budget : cases) {
        SCOPED_TRACE(std::string(budget.file) + " " + std::to_string(budget.maxPixels));
        std::filesystem::remove_all(m_dir.path() / "web");
        std::filesystem::remove_all(m_dir.path() / "thumbs");
        SetUp();
        PictureJob limited = job(budget.file);
        limited.maxPixels = budget.maxPixels;
        const PictureOutcome outcome = processor->process({limited}, nullptr)[0];
        EXPECT_EQ(outcome.failure, budget.failure) << outcome.error;
        EXPECT_EQ(outcome.ok, budget.failure == PictureFailure::None);
    }
}

} // namespace
} // namespace vistrel
