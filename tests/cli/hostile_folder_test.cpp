// A folder from someone else, through the batch command and the real picture and metadata
// modules: what is a picture is published, the rest is named and nothing hangs or leaks.

#include "batch_fixture.h"
#include "collect/picture_metadata.h"
#include "common/html_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A real JPEG whose frame header claims width x height pixels: a few hundred bytes that
// would decode into gigabytes.
std::string claimedJpeg(const fs::path& scratch, int width, int height) {
    // A real 8x8 JPEG gives valid bytes everywhere except the frame size patched in below.
    makeJpeg(scratch, 8, 8);
    std::string bytes = readFile(scratch);
    // FF C0 is the baseline frame header. After the marker come two length bytes and one precision
    // byte, then the height and width as big-endian 16-bit values.
    const std::size_t frame = bytes.find("\xff\xc0");
    // EXPECT rather than ASSERT, because ASSERT_* can only be used in a function returning void.
    EXPECT_NE(frame, std::string::npos);
    // For 30000 (0x7530), the height bytes become 0x75 and 0x30.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xff);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xff);
    return bytes;
}

// What the process wrote to its standard error while f ran.
template <typename F> std::string standardErrorOf(F f) {
    // Flushing before fd 2 is swapped keeps text already buffered out of the capture.
    std::fflush(stderr);
    // A duplicate of the real standard error, so it can be put back afterwards.
    const int saved = ::dup(2);
    char name[] = "/tmp/vistrel-stderr-XXXXXX";
    // mkstemp fills in the XXXXXX with a unique name and opens the file, so parallel runs do not
    // share a capture.
    const int capture = ::mkstemp(name);
    ::dup2(capture, 2);
    f();
    // Flushing again makes sure whatever f buffered lands in the capture before fd 2 is restored.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(capture);
    const std::string text = readFile(name);
    ::unlink(name);
    return text;
}

class HostileFolderTest : public BatchFixture {
protected:
    HostileFolderTest() {
        // Real modules from the build, so hostile files reach the actual decoders and metadata
        // code.
        addBuiltModules({"vistrel_pictures.so", "vistrel_metadata.so"});
        fs::create_directories(m_dir.path() / "in");
    }
    fs::path in(const std::string& name) const { return m_dir.path() / "in" / name; }
};

TEST_F(HostileFolderTest, AWebReadyRunPublishesExactlyTheGoodPicturesAndNamesTheRest) {
    HangGuard guard(120);
    makeJpeg(in("a-good.jpg"), 40, 30);
    makeJpeg(in("b-good.jpg"), 30, 40);
    // Each file below is one kind of input that must be left out and named, apart from
    // c-inside.jpg.
    writeFile(in("empty.jpg"), "");
    writeFile(in("notes.jpg"), "a shopping list, not a picture\n");
    const std::string whole = readFile(in("a-good.jpg"));
    writeFile(in("cut.jpg"), whole.substr(0, whole.size() / 2));
    // A claimed 30000x30000 is 900 megapixels, above the 200-megapixel limit named in the report.
    writeFile(in("bomb.jpg"), claimedJpeg(m_dir.path() / "scratch.jpg", 30000, 30000));
    writeFile(m_dir.path() / "secret.jpg", whole);
    fs::create_symlink(m_dir.path() / "secret.jpg", in("outside.jpg"));
    // A relative link that stays inside the folder, which is expected to be published under its
    // own name.
    fs::create_symlink("a-good.jpg", in("c-inside.jpg"));
    makeFifo(in("pipe.jpg"));
    // Opening a FIFO for reading blocks until a writer appears, so a run that opened one of these
    // would hang.
    makeFifo(in("b-good.jpg.txt"));

    int status = -1;
    // Captures the process's raw standard error, which is separate from m_err, the command's own
    // report.
    const std::string raw = standardErrorOf([&] {
        status = run({"generate", "--source", m_dir.str("in"), "--dest", m_dir.str("site"),
                      "--web-ready", "--keep-names", "--captions", "metadata"});
    });
    ASSERT_EQ(status, 0) << m_err.str();
    EXPECT_EQ(raw.find("VIPS"), std::string::npos) << raw;
    // The two good pictures plus the in-folder link; nothing else reaches web.
    EXPECT_EQ(fileNames(m_dir.path() / "site" / "web"),
              (std::vector<std::string>{"a-good.jpg", "b-good.jpg", "c-inside.jpg"}));
    const std::string said = m_err.str();
    for (const char* named :
         {"Done: 3 pictures", "1 link to a file outside the folder was left out: outside.jpg.",
          "1 file is not a regular file and was left out: pipe.jpg.",
          "files are not pictures and were left out", "cut.jpg", "empty.jpg", "notes.jpg",
          "1 picture is larger than 200 megapixels and was left out: bomb.jpg."}) {
        EXPECT_NE(said.find(named), std::string::npos) << named << "\n" << said;
    }
    EXPECT_EQ(brokenLocalLinks(m_dir.path() / "site"), std::vector<std::string>());
}

// Published originals lose the place they were taken and the camera's serial number unless
// the place is kept, and then the run says so.
TEST_F(HostileFolderTest, PublishedOriginalsLoseTheirPlaceUnlessItIsKept) {
    makeJpeg(in("trip.jpg"), 40, 30);
    // Writes a GPS latitude, a body serial number and an artist into the picture.
    ASSERT_EQ(runProgram({"exiv2", "-Mset Exif.GPSInfo.GPSLatitude 48/1 51/1 24/1",
                          "-Mset Exif.GPSInfo.GPSLatitudeRef N",
                          "-Mset Exif.Photo.BodySerialNumber 123456789",
                          "-Mset Exif.Image.Artist Ann", in("trip.jpg").string()}),
              0);
    const auto published = [&] { return readFile(m_dir.path() / "site" / "trip.jpg"); };

    ASSERT_EQ(run({"generate", "--source", m_dir.str("in"), "--dest", m_dir.str("site"),
                   "--web-ready", "--originals"}),
              0)
        << m_err.str();
    // The serial number and the place are removed, but the artist survives, so the stripping is
    // selective rather than wholesale.
    EXPECT_EQ(published().find("123456789"), std::string::npos);
    EXPECT_FALSE(makeExiv2MetadataReader()->carriesPlace(m_dir.str("site/trip.jpg")));
    EXPECT_NE(published().find("Ann"), std::string::npos);
    EXPECT_EQ(m_err.str().find("carries the place"), std::string::npos);

    ASSERT_EQ(run({"generate", "--source", m_dir.str("in"), "--dest", m_dir.str("site"),
                   "--web-ready", "--originals", "--keep-location", "--overwrite"}),
              0)
        << m_err.str();
    // With --keep-location the published original is byte for byte the source.
    EXPECT_EQ(published(), readFile(in("trip.jpg")));
    EXPECT_NE(m_err.str().find("1 published original carries the place it was taken, as "
                               "asked: trip.jpg."),
              std::string::npos)
        << m_err.str();

    // Without originals, none is left at its guessable name.
    ASSERT_EQ(run({"generate", "--source", m_dir.str("in"), "--dest", m_dir.str("site"),
                   "--web-ready", "--overwrite"}),
              0)
        << m_err.str();
    // The original published by the earlier runs is gone, not left in place.
    EXPECT_FALSE(fs::exists(m_dir.path() / "site" / "trip.jpg"));
}

} // namespace
} // namespace vistrel
