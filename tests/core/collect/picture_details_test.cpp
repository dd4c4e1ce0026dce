// How a picture was taken, from its EXIF block to what the pages show: the wording of the
// lines, what the Exiv2 reader takes from files the exiv2 command tagged (never the place,
// a serial number or the owner), and the list and album entry written from the lines.

#include "collect/picture_details.h"
#include "collect/picture_metadata.h"
#include "render/web/web_details.h"
#include "tagged_pictures.h"
#include "test_support.h"

#include <gmock/gmock.h>

namespace vistrel {
namespace {

using namespace test;
using ::testing::HasSubstr;
using ::testing::Not;

std::string joined(const std::vector<PictureDetail>& lines) {
    std::string text;
    for (const PictureDetail& line : lines) {
        text += line.label + ": " + line.value + "\n";
    }
    return text;
}

struct LinesCase {
    const char* label;
    PictureDetails details;
    const char* expected;
};

TEST(PictureDetailLines, SayWhatThePictureSaysInThePagesWords) {
    const auto shutter = [](long numerator, long denominator) {
        return std::make_optional(std::pair<long, long>(numerator, denominator));
    };
    const LinesCase cases[] = {
        {"nothing at all", {}, ""},
        {"a whole camera",
         {"Canon", "Canon EOS R5", "RF24-105mm F4 L IS USM", 50.0, 50, shutter(1, 250), 2.8, 200,
          "2024:06:01 14:03:22"},
         "Camera: Canon EOS R5\nLens: RF24-105mm F4 L IS USM\nFocal length: 50 mm\n"
         "Exposure: 1/250 s, f/2.8\nISO: 200\nTaken: 2024-06-01 14:03\n"},
        {"the maker's legal name and a model that repeats it",
         {"NIKON CORPORATION", "NIKON D750", "", {}, {}, {}, {}, {}, ""},
         "Camera: NIKON D750\n"},
        {"a model that does not name its maker, a phone's small sensor",
         {"Apple", "iPhone 12", "", 4.2, 26, shutter(10, 2500), 1.6, 32, ""},
         "Camera: Apple iPhone 12\nFocal length: 4.2 mm (35 mm equivalent: 26 mm)\n"
         "Exposure: 1/250 s, f/1.6\nISO: 32\n"},
        {"a maker with several legal words",
         {"OLYMPUS IMAGING CORP.", "E-M5", "", {}, {}, shutter(13, 10), 8.0, {}, ""},
         "Camera: OLYMPUS E-M5\nExposure: 1.3 s, f/8\n"},
        {"slow and middling shutter speeds",
         {"", "", "", {}, {}, shutter(1, 2), {}, {}, ""},
         "Exposure: 0.5 s\n"},
        {"a make alone", {"Canon", "", "", {}, {}, {}, {}, {}, ""}, "Camera: Canon\n"},
        {"blank and broken values say nothing",
         {" \t", "\0\0", "  ", 0.0, 0, shutter(0, 0), 0.0, 0, "0000:00:00 00:00:00"},
         ""},
        {"white space, NULs and Latin-1 bytes",
         {"Canon", std::string("  EOS\0\t 5D\0", 11), "Zuiko \xE9t\xE9", {}, {}, {}, {}, {}, ""},
         "Camera: Canon EOS 5D\nLens: Zuiko \xC3\xA9t\xC3\xA9\n"},
    };
    for (const LinesCase& c : cases) {
        EXPECT_EQ(joined(detailLines(c.details)), c.expected) << c.label;
    }
}

TEST(PictureDetailLines, AFieldCannotSwellEveryPage) {
    const std::string model = detailText(std::string(300, 'x') + "\xC3\xA9");
    EXPECT_EQ(model.size(), 200U);
    // Cut at a character's end: a two-byte letter across the limit goes whole.
    EXPECT_EQ(detailText(std::string(199, 'x') + "\xC3\xA9"), std::string(199, 'x'));
}

// The entries every tagged fixture carries that must never reach a page.
const std::vector<std::string> kPrivate = {
    "set Exif.GPSInfo.GPSLatitude 48/1 51/1 2400/100",
    "set Exif.GPSInfo.GPSLatitudeRef N",
    "set Exif.GPSInfo.GPSMapDatum SECRETDATUM",
    "set Exif.Photo.BodySerialNumber SN4711SECRET",
    "set Exif.Photo.LensSerialNumber LENS0815SECRET",
    "set Exif.Photo.CameraOwnerName Owner Secretname",
    "set Xmp.photoshop.City Secretville",
};

struct ReaderCase {
    const char* label;
    std::vector<std::string> commands;
    PictureDetails expected;
};

TEST(Exiv2PictureDetails, ReadsHowAPictureWasTakenAndNothingPrivate) {
    TempDir dir;
    std::vector<std::string> full = {
        "set Exif.Image.Make NIKON CORPORATION",
        "set Exif.Image.Model NIKON D750",
        "set Exif.Photo.LensModel 24.0-120.0 mm f/4.0",
        "set Exif.Photo.FocalLength 50/1",
        "set Exif.Photo.FocalLengthIn35mmFilm 75",
        "set Exif.Photo.ExposureTime 1/250",
        "set Exif.Photo.FNumber 28/10",
        "set Exif.Photo.ISOSpeedRatings 400",
        "set Exif.Photo.DateTimeOriginal 2024:06:01 14:03:22",
    };
    full.insert(full.end(), kPrivate.begin(), kPrivate.end());
    const ReaderCase cases[] = {
        {"every detail, beside a place and serial numbers",
         full,
         {"NIKON CORPORATION", "NIKON D750", "24.0-120.0 mm f/4.0", 50.0, 75,
          std::pair<long, long>(1, 250), 2.8, 400, "2024:06:01 14:03:22"}},
        {"a lens named in XMP only",
         {"set Exif.Image.Model EOS 5D", "set Xmp.aux.Lens EF50mm f/1.8"},
         {"", "EOS 5D", "EF50mm f/1.8", {}, {}, {}, {}, {}, ""}},
        {"a place and serials only", kPrivate, {}},
        {"no metadata", {}, {}},
    };
    const auto reader = makeExiv2MetadataReader();
    int index = 0;
    for (const ReaderCase& c : cases) {
        const auto path = dir.path() / ("picture" + std::to_string(index++) + ".jpg");
        makeTaggedJpeg(path, c.commands);
        const PictureDetails details = reader->readDetails(path.string());
        EXPECT_EQ(details, c.expected) << c.label;
        const std::string shown = joined(detailLines(details));
        for (const char* secret :
             {"SECRETDATUM", "SN4711SECRET", "LENS0815SECRET", "Secretname", "Secretville"}) {
            EXPECT_THAT(shown, Not(HasSubstr(secret))) << c.label;
        }
    }
}

TEST(Exiv2PictureDetails, FilesThatAreNoPicturesSayNothing) {
    TempDir dir;
    writeFile(dir.path() / "text.jpg", "not a picture");
    makeTaggedJpeg(dir.path() / "damaged.jpg", {"set Exif.Image.Model EOS 5D"});
    damageExifSegment(dir.path() / "damaged.jpg");
    const auto reader = makeExiv2MetadataReader();
    for (const char* name : {"text.jpg", "damaged.jpg", "missing.jpg"}) {
        EXPECT_NO_THROW(reader->readDetails(dir.str(name))) << name;
    }
    EXPECT_EQ(reader->readDetails(dir.str("text.jpg")), PictureDetails{});
}

TEST(WebDetails, ListAndAlbumEntryAreWrittenAsTextOnly) {
    const std::vector<PictureDetail> hostile = {{"Camera", "<img src=x onerror=alert(1)>"},
                                                {"Lens", "</script><script>alert(2)"}};
    const std::string list = webDetailsList(testTheme(), hostile);
    EXPECT_EQ(list, "<dl class=\"panel details\"><dt>Camera</dt><dd>&lt;img src=x "
                    "onerror=alert(1)&gt;</dd><dt>Lens</dt><dd>&lt;/script&gt;&lt;script&gt;"
                    "alert(2)</dd></dl>\n");
    const std::string json = webDetailsJson(hostile);
    EXPECT_EQ(json, ",\"details\":[[\"Camera\",\"\\u003cimg src=x onerror=alert(1)\\u003e\"],"
                    "[\"Lens\",\"\\u003c/script\\u003e\\u003cscript\\u003ealert(2)\"]]");
    // A picture without details has no list and no entry, not an empty one.
    EXPECT_EQ(webDetailsList(testTheme(), {}), "");
    EXPECT_EQ(webDetailsJson({}), "");
}

} // namespace
} // namespace vistrel
