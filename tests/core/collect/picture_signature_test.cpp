// A classic run publishes files as they are, so it leaves out those that are no picture:
// told by their first bytes and, for a JPEG, by their last ones.

#include "collect/picture_signature.h"
#include "run_fixture.h"

#include <gmock/gmock.h>
#include <iostream>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;
using namespace std::string_literals;

// A JPEG's opening bytes, shared by every JPEG row; only the tail varies among them.
const std::string kJpegHead = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00"s;

// judgePictureBytes gets a file's first bytes, its last bytes and its size. Each kind is told by
// more than a few letters: text that starts like a BMP, GIF90a, a PNG signature missing its line
// ends, a RIFF holding WAVE and an MP4's ftyp box are all Unknown. An HEIF brand counts even when
// it is only listed as compatible.
TEST(PictureSignature, FirstAndLastBytesTellPicturesFromTheRest) {
    const auto picture = PictureSignature::Picture;
    const auto unknown = PictureSignature::Unknown;
    const auto cutShort = PictureSignature::CutShort;
    struct Case {
        const char* what;
        std::string head;
        std::string tail;
        PictureSignature expected;
    };
    // Pixel data that holds 0xFF bytes which are not the end marker, so a JPEG ending here, or in
    // one more lone 0xFF, is cut short.
    const std::string scanData = "\x12\x34\xFF\x00\x56\xFF\xD3\x78\x9A"s;
    // A JPEG passes when its end marker is followed by zero or 0xFF padding or by a trailer. A
    // tail of nothing but padding passes too, while a file of just the start bytes is cut short.
    const Case cases[] = {
        {"text", "Holiday notes", "", unknown},
        {"text that begins like a BMP", "BMW service, 14 May 2024", "", unknown},
        {"BMP", "BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0"s, "", picture},
        {"BMP version 5", "BM\0\0\0\0\0\0\0\0\0\0\0\0\x7C\0\0\0"s, "", picture},
        {"GIF87a", "GIF87a\x10\0", "", picture},
        {"GIF89a", "GIF89a\x10\0", "", picture},
        {"not quite a GIF", "GIF90a\x10\0", "", unknown},
        {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"s, "", picture},
        {"PNG without its line ends", "\x89PNG\n\x1A\n\0"s, "", unknown},
        {"WebP", "RIFF\x24\0\0\0WEBPVP8 "s, "", picture},
        {"a WAVE sound", "RIFF\x24\0\0\0WAVEfmt "s, "", unknown},
        {"HEIC",
         "\0\0\0\x18"
         "ftypheic\0\0\0\0mif1heic"s,
         "", picture},
        {"AVIF",
         "\0\0\0\x1C"
         "ftypavif\0\0\0\0avifmif1miaf"s,
         "", picture},
        {"HEIF by a compatible brand",
         "\0\0\0\x18"
         "ftypisom\0\0\0\0isommif1"s,
         "", picture},
        {"an MP4 video",
         "\0\0\0\x18"
         "ftypmp42\0\0\0\0mp42isom"s,
         "", unknown},
        {"JPEG", kJpegHead, scanData + "\xFF\xD9", picture},
        {"JPEG padded with zeros", kJpegHead, scanData + "\xFF\xD9" + std::string(300, '\0'),
         picture},
        {"JPEG padded with 0xFF", kJpegHead, scanData + "\xFF\xD9\xFF\xFF\xFF", picture},
        {"JPEG and a maker's trailer", kJpegHead, scanData + "\xFF\xD9" + "trailer text", picture},
        {"JPEG and a Samsung trailer", kJpegHead, "\0\0SEFH\x01\0\0\0\x20\0\0\0SEFT"s, picture},
        {"JPEG and a video after it", kJpegHead, "\x6D\x64\x61\x74\xFF\x47\x11\x90\xFF\x2A"s,
         picture},
        {"JPEG cut in its picture data", kJpegHead, scanData, cutShort},
        {"JPEG cut after a 0xFF", kJpegHead, scanData + "\xFF", cutShort},
        {"JPEG whose tail is all padding", kJpegHead, std::string(4096, '\0'), picture},
        {"JPEG of its start alone", "\xFF\xD8\xFF", "\xFF\xD8\xFF", cutShort},
    };
    for (const Case& c : cases) {
        // The size is the two parts together, as if they made up the whole file.
        const std::uint64_t size = c.head.size() + c.tail.size();
        EXPECT_EQ(judgePictureBytes(c.head, c.tail, size), c.expected) << c.what;
    }
    // A size of zero is Empty whatever the bytes.
    EXPECT_EQ(judgePictureBytes("", "", 0), PictureSignature::Empty);
}

class PictureFilesTest : public RunFixture {
protected:
    fs::path src(const std::string& name) const { return m_dir.path() / "src" / name; }
    // A real JPEG cut to its first half, as a download that stopped.
    void makeCutJpeg(const fs::path& path) {
        // Halving a real JPEG cuts inside its pixel data, so its end marker is lost.
        makePicture(path, 64, 48);
        const std::string bytes = readFile(path);
        writeFile(path, bytes.substr(0, bytes.size() / 2));
    }
};

// Every kind that makePicture makes must be judged a picture. HEIC and AVIF are checked only where
// they can be made: a runtime_error from makePicture prints a skip line and leaves that kind out.
TEST_F(PictureFilesTest, RealPicturesOfEveryKindPassAndDamagedOnesDoNot) {
    std::vector<std::string> pictures = {"a.jpg", "b.png", "c.gif", "d.bmp", "e.webp"};
    for (const std::string& name : pictures) {
        makePicture(src(name));
    }
    for (const char* name : {"f.heic", "g.avif"}) {
        try {
            makePicture(src(name));
            pictures.push_back(name);
        } catch (const std::runtime_error& error) {
            std::cout << "[  SKIPPED ] " << name << " row: " << error.what() << '\n';
        }
    }
    for (const std::string& name : pictures) {
        EXPECT_EQ(readPictureSignature(src(name)), PictureSignature::Picture) << name;
    }
    makeCutJpeg(src("cut.jpg"));
    EXPECT_EQ(readPictureSignature(src("cut.jpg")), PictureSignature::CutShort);
    // Padding within the tail that is read, and more than it.
    for (const std::size_t padding : {1000, 10000}) {
        // padded.jpg is rebuilt on each pass so the padding is not added twice.
        makePicture(src("padded.jpg"));
        writeFile(src("padded.jpg"), readFile(src("padded.jpg")) + std::string(padding, '\0'));
        EXPECT_EQ(readPictureSignature(src("padded.jpg")), PictureSignature::Picture) << padding;
    }
    writeFile(src("empty.jpg"), "");
    EXPECT_EQ(readPictureSignature(src("empty.jpg")), PictureSignature::Empty);
    writeFile(src("notes.jpg"), "Holiday notes\n");
    EXPECT_EQ(readPictureSignature(src("notes.jpg")), PictureSignature::Unknown);
    // What cannot be read gets no verdict: the copy that follows says why.
    const HangGuard guard;
    // A missing file and a FIFO get nullopt, meaning no verdict, and reading the pipe must not
    // block.
    EXPECT_EQ(readPictureSignature(src("missing.jpg")), std::nullopt);
    makeFifo(src("pipe.jpg"));
    EXPECT_EQ(readPictureSignature(src("pipe.jpg")), std::nullopt);
}

// A run with every picture kind and names kept publishes the three real pictures, padded.jpg among
// them. It leaves four files out, each with reason NotPicture and a detail: cut short, empty or
// not a picture. page.png is judged by its bytes, not its suffix, and the message names the first
// three files left out and counts the rest.
TEST_F(PictureFilesTest, ClassicRunLeavesOutFilesThatAreNoPicture) {
    makePicture(src("good.jpg"));
    makePicture(src("other.png"));
    writeFile(src("empty.jpg"), "");
    writeFile(src("notes.jpg"), "Holiday notes\n");
    writeFile(src("page.png"), "<html>not a picture</html>");
    makeCutJpeg(src("cut.jpg"));
    makePicture(src("padded.jpg"));
    writeFile(src("padded.jpg"), readFile(src("padded.jpg")) + std::string(500, '\0'));
    m_settings.setPictureKind(ImageKind::All);
    m_settings.setKeepNames(Choice::On);
    GalleryRun gallery(m_settings, m_host, m_dir.str("app"));
    ASSERT_EQ(gallery.run(), RunOutcome::Finished);
    EXPECT_EQ(gallery.pictureCount(), 3);
    for (const char* name : {"good.jpg", "other.png", "padded.jpg"}) {
        EXPECT_TRUE(siteHas(name)) << name;
    }
    std::vector<std::tuple<std::string, LeftOutReason, std::string>> leftOut;
    for (const LeftOutFile& file : gallery.leftOutFiles()) {
        leftOut.emplace_back(file.name, file.reason, file.detail);
    }
    const auto notPicture = LeftOutReason::NotPicture;
    EXPECT_EQ(leftOut, (std::vector<std::tuple<std::string, LeftOutReason, std::string>>{
                           {"cut.jpg", notPicture, "cut short"},
                           {"empty.jpg", notPicture, "empty"},
                           {"notes.jpg", notPicture, "not a picture"},
                           {"page.png", notPicture, "not a picture"},
                       }));
    for (const char* name : {"cut.jpg", "empty.jpg", "notes.jpg", "page.png"}) {
        EXPECT_FALSE(siteHas(name)) << name;
        EXPECT_THAT(site("test1.htm"), ::testing::Not(::testing::HasSubstr(name))) << name;
    }
    EXPECT_THAT(m_host.events,
                ::testing::Contains("message:Files left out:4 files are not pictures and were "
                                    "left out: cut.jpg, empty.jpg, notes.jpg and 1 more."));
}

// Whatever the order, a file that is no picture takes no number, and the files left out are
// named in the listing's order.
TEST_F(PictureFilesTest, FilesThatAreNoPictureTakeNoNumberInAnyOrder) {
    // Name order puts b10 before b9, and natural order puts b9 first. Either way the two pictures
    // take 0001 and 0002, and the two non-pictures, a1 and b2, take no number and leave no gap.
    struct Case {
        PictureOrder order;
        std::vector<std::string> numbered;
    };
    const Case cases[] = {
        {PictureOrder::Name, {"b10.jpg", "b9.jpg"}},
        {PictureOrder::Natural, {"b9.jpg", "b10.jpg"}},
    };
    for (const Case& c : cases) {
        // The site folder is emptied before each order, so a file left from the earlier run cannot
        // satisfy the checks.
        fs::remove_all(m_dir.path() / "site");
        fs::create_directories(m_dir.path() / "site");
        // The two pictures differ in size, so their bytes show which one took which number.
        makePicture(src("b10.jpg"), 40, 30);
        makePicture(src("b9.jpg"), 30, 20);
        writeFile(src("b2.jpg"), "Holiday notes\n");
        writeFile(src("a1.jpg"), "");
        m_settings.setPictureOrder(c.order);
        GalleryRun gallery(m_settings, m_host, m_dir.str("app"));
        ASSERT_EQ(gallery.run(), RunOutcome::Finished);
        const std::string what = c.numbered.front() + " first";
        ASSERT_EQ(gallery.pictureCount(), 2) << what;
        // A classic run copies each picture unchanged, so each numbered file must match its source
        // byte for byte.
        EXPECT_EQ(site("test0001.jpg"), readFile(src(c.numbered[0]))) << what;
        EXPECT_EQ(site("test0002.jpg"), readFile(src(c.numbered[1]))) << what;
        EXPECT_FALSE(siteHas("test0003.jpg")) << what;
        std::vector<std::pair<std::string, std::string>> leftOut;
        for (const LeftOutFile& file : gallery.leftOutFiles()) {
            leftOut.emplace_back(file.name, file.detail);
        }
        EXPECT_EQ(leftOut, (std::vector<std::pair<std::string, std::string>>{
                               {"a1.jpg", "empty"}, {"b2.jpg", "not a picture"}}))
            << what;
    }
}

} // namespace
} // namespace vistrel
