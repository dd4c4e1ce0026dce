// Originals that lose where they were taken and which camera took them, edited in place by
// the metadata module, with fixtures written by the exiv2 command and libvips.

#include "collect/picture_metadata.h"
#include "tagged_pictures.h"

#include <gmock/gmock.h>
#include <set>
#include <vips/vips8>

// Exiv2 0.27 hands out its objects in std::auto_ptr, which C++17 deprecates.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

// Every metadata key of a file as Exiv2 reads it, with its value.
std::map<std::string, std::string> metadataOf(const fs::path& path) {
    // Reads EXIF, XMP and IPTC into one map; the three key families have different prefixes, so
    // none overwrites another. enableBMFF lets Exiv2 open BMFF-based files such as HEIF.
    std::map<std::string, std::string> keys;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Exiv2::enableBMFF(true);
    const Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.string());
#pragma GCC diagnostic pop
    image->readMetadata();
    for (const auto& datum : image->exifData()) {
        keys[datum.key()] = datum.toString();
    }
    for (const auto& datum : image->xmpData()) {
        keys[datum.key()] = datum.toString();
    }
    for (const auto& datum : image->iptcData()) {
        keys[datum.key()] = datum.toString();
    }
    return keys;
}

// Only the key names, for checks that ask whether a key is present.
std::set<std::string> keysOf(const fs::path& path) {
    std::set<std::string> keys;
    for (const auto& [key, value] : metadataOf(path)) {
        keys.insert(key);
    }
    return keys;
}

// A JPEG's compressed pixels: from its first start of scan to its end.
std::string scanData(const fs::path& path) {
    // Taking the first start-of-scan marker and the last end marker, both kept, gives a byte range
    // that a metadata edit must leave identical, wherever in the file it moves.
    const std::string bytes = readFile(path);
    const std::size_t start = bytes.find("\xff\xda");
    const std::size_t end = bytes.rfind("\xff\xd9");
    EXPECT_NE(start, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    return bytes.substr(start, end + 2 - start);
}

// What every fixture carries and every cleaning keeps.
const std::vector<std::string> kCredits = {
    "set Exif.Image.ImageDescription Harbour at dawn",
    "set Exif.Image.Copyright Jane Doe 2024",
    "set Exif.Image.Artist Jane Doe",
    "set Exif.Image.Model EOS 5D",
    "set Exif.Photo.DateTimeOriginal 2024:05:06 07:08:09",
    "set Xmp.dc.description lang=x-default Harbour at dawn",
    "set Iptc.Application2.Caption Harbour at dawn",
};

// One kind of private field. place says whether carriesPlace and hadPlace count it as a place;
// serial numbers are removed too but are not a place.
struct PrivateField {
    const char* label;
    std::vector<std::string> commands;
    // The keys the commands leave in the file, all of which must go.
    std::vector<std::string> keys;
    bool place;
};

// The keys include tags Exiv2 adds on its own: Exif.Image.GPSTag points to the GPS directory, and
// Exif.Photo.MakerNote holds the maker tags. Both must go along with the fields.
const std::vector<PrivateField> kPrivateFields = {
    {"EXIF GPS",
     {"set Exif.GPSInfo.GPSLatitudeRef N", "set Exif.GPSInfo.GPSLatitude 48/1 51/1 24/1",
      "set Exif.GPSInfo.GPSLongitudeRef E", "set Exif.GPSInfo.GPSLongitude 2/1 21/1 3/1"},
     {"Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLongitude", "Exif.Image.GPSTag"},
     true},
    {"EXIF body serial",
     {"set Exif.Photo.BodySerialNumber 998877"},
     {"Exif.Photo.BodySerialNumber"},
     false},
    {"EXIF lens serial",
     {"set Exif.Photo.LensSerialNumber 5544"},
     {"Exif.Photo.LensSerialNumber"},
     false},
    {"TIFF camera serial",
     {"set Exif.Image.CameraSerialNumber 4433"},
     {"Exif.Image.CameraSerialNumber"},
     false},
    {"maker note",
     {"set Exif.Image.Make Canon", "set Exif.Canon.SerialNumber Long 12345678",
      "set Exif.Canon.OwnerName Jane"},
     {"Exif.Photo.MakerNote", "Exif.Canon.SerialNumber", "Exif.Canon.OwnerName"},
     false},
    {"XMP GPS",
     {"set Xmp.exif.GPSLatitude 48,51.4N", "set Xmp.exif.GPSLongitude 2,21.05E"},
     {"Xmp.exif.GPSLatitude", "Xmp.exif.GPSLongitude"},
     true},
    {"XMP city, state and country",
     {"set Xmp.photoshop.City Paris", "set Xmp.photoshop.State Ile-de-France",
      "set Xmp.photoshop.Country France"},
     {"Xmp.photoshop.City", "Xmp.photoshop.State", "Xmp.photoshop.Country"},
     true},
    {"XMP sublocation", {"set Xmp.iptc.Location Montmartre"}, {"Xmp.iptc.Location"}, true},
    {"XMP location shown",
     {"set Xmp.iptcExt.LocationShown XmpText type=Bag",
      "set Xmp.iptcExt.LocationShown[1]/iptcExt:City Paris"},
     {"Xmp.iptcExt.LocationShown", "Xmp.iptcExt.LocationShown[1]/iptcExt:City"},
     true},
    {"XMP location created",
     {"set Xmp.iptcExt.LocationCreated XmpText type=Bag",
      "set Xmp.iptcExt.LocationCreated[1]/iptcExt:CountryName France"},
     {"Xmp.iptcExt.LocationCreated", "Xmp.iptcExt.LocationCreated[1]/iptcExt:CountryName"},
     true},
    {"XMP serials",
     {"set Xmp.aux.SerialNumber 1122", "set Xmp.exifEX.BodySerialNumber 1122",
      "set Xmp.exifEX.LensSerialNumber 3344"},
     {"Xmp.aux.SerialNumber", "Xmp.exifEX.BodySerialNumber", "Xmp.exifEX.LensSerialNumber"},
     false},
    {"IPTC location",
     {"set Iptc.Application2.City Paris", "set Iptc.Application2.SubLocation Montmartre",
      "set Iptc.Application2.ProvinceState Ile-de-France", "set Iptc.Application2.CountryCode FRA",
      "set Iptc.Application2.CountryName France"},
     {"Iptc.Application2.City", "Iptc.Application2.SubLocation", "Iptc.Application2.ProvinceState",
      "Iptc.Application2.CountryCode", "Iptc.Application2.CountryName"},
     true},
};

// Each field is tried alone on a JPEG that also carries kCredits, and then all together in one
// extra case that counts as a place. After removePlace, every listed key is gone, each credit
// keeps its old value, the compressed pixels are byte-identical and the caption still reads. Rows
// without a place are still cleaned, so serials go even when hadPlace is false.
TEST(PlaceRemoval, EachPrivateFieldLeavesTheJpegAndNothingElseChanges) {
    TempDir dir;
    const auto reader = makeExiv2MetadataReader();
    std::vector<std::string> everything = kCredits;
    std::vector<PrivateField> cases = kPrivateFields;
    // The all-at-once case joins every row's commands and, in the next loop, every row's keys.
    for (const PrivateField& field : kPrivateFields) {
        everything.insert(everything.end(), field.commands.begin(), field.commands.end());
    }
    std::vector<std::string> allKeys;
    for (const PrivateField& field : kPrivateFields) {
        allKeys.insert(allKeys.end(), field.keys.begin(), field.keys.end());
    }
    cases.push_back({"all at once", everything, allKeys, true});
    int index = 0;
    for (const PrivateField& field : cases) {
        SCOPED_TRACE(field.label);
        const fs::path picture = dir.path() / ("case" + std::to_string(index++) + ".jpg");
        std::vector<std::string> commands = kCredits;
        commands.insert(commands.end(), field.commands.begin(), field.commands.end());
        // Each picture is 64 by 48 pixels, and the files are numbered so no case reads another's
        // tags.
        makeTaggedJpeg(picture, commands, 64, 48);
        // This is an ASSERT, so the whole test stops here. A fixture that lacked its keys would
        // otherwise let the removal checks pass without testing anything.
        ASSERT_THAT(keysOf(picture), IsSupersetOf(field.keys));
        const std::string pixels = scanData(picture);
        const std::map<std::string, std::string> before = metadataOf(picture);
        EXPECT_EQ(reader->carriesPlace(picture.string()), field.place);

        const PlaceRemoval removal = reader->removePlace(picture.string());

        EXPECT_EQ(removal.hadPlace, field.place);
        EXPECT_TRUE(removal.cleaned);
        EXPECT_FALSE(removal.uncleanable) << removal.reason;
        const std::map<std::string, std::string> after = metadataOf(picture);
        for (const std::string& key : field.keys) {
            EXPECT_EQ(after.count(key), 0U) << key;
        }
        for (const char* kept :
             {"Exif.Image.ImageDescription", "Exif.Image.Copyright", "Exif.Image.Artist",
              "Exif.Image.Model", "Exif.Photo.DateTimeOriginal", "Xmp.dc.description",
              "Iptc.Application2.Caption"}) {
            // A credit that vanished compares as empty text against its old value. It then fails
            // with the key named, rather than throwing from at().
            EXPECT_EQ(after.count(kept) ? after.at(kept) : "", before.at(kept)) << kept;
        }
        EXPECT_EQ(scanData(picture), pixels);
        EXPECT_FALSE(reader->carriesPlace(picture.string()));
        EXPECT_EQ(reader->read(picture.string()).caption, "Harbour at dawn");
    }
}

// A flat picture of value 90 with three bands, 64 pixels wide, cast to 8-bit bands.
vips::VImage plainPicture(int height = 64) {
    return (vips::VImage::black(64, height, vips::VImage::option()->set("bands", 3)) + 90)
        .cast(VIPS_FORMAT_UCHAR);
}

// A picture of another kind, made with libvips, with an artist and, if asked, a GPS
// position in its EXIF. libheif writes a picture whose height is no multiple of 64 as a
// grid, whose EXIF Exiv2 0.27 does not find.
void makePlacedPicture(const fs::path& path, bool withPlace, int height = 64) {
    // In libvips' names, ifd0 is the main EXIF directory and ifd3 the GPS one; write_to_file picks
    // the format from the path's suffix.
    vips::VImage picture = plainPicture(height);
    picture.set("exif-ifd0-Artist", "Jane Doe");
    if (withPlace) {
        picture.set("exif-ifd3-GPSLatitudeRef", "N");
        picture.set("exif-ifd3-GPSLatitude", "48/1 51/1 24/1");
    }
    picture.write_to_file(path.c_str());
}

struct KindCase {
    const char* file;
    std::function<void(const fs::path&)> make;
    // What carriesPlace says: yes too when Exiv2 cannot read a block the file declares.
    bool carriesPlace;
    bool hadPlace;
    bool cleaned;
    bool uncleanable;
};

// Each kind goes through removePlace and is checked for four outcomes. PNG and WebP are cleaned. A
// placed HEIC is reported as having a place yet uncleanable, the grid HEIC is said to carry a
// place because its block cannot be read, and text named .jpg is uncleanable. A reason is given
// exactly when a file is uncleanable.
TEST(PlaceRemoval, KindsExiv2CannotWriteAreReportedAndLeftAlone) {
    // VIPS_INIT returns 0 on success, and libvips must be started before any picture is made.
    ASSERT_EQ(VIPS_INIT("vistrel_core_tests"), 0);
    const std::vector<std::string> gps = {"set Exif.GPSInfo.GPSLatitudeRef N",
                                          "set Exif.GPSInfo.GPSLatitude 48/1 51/1 24/1"};
    const std::vector<KindCase> cases = {
        {"placed.png",
         [&](const fs::path& path) {
             // The PNG is saved without metadata and tagged afterwards by the exiv2 command. The
             // WebP and HEIC files instead get their EXIF from libvips.
             plainPicture().pngsave(path.c_str());
             std::vector<std::string> commands = gps;
             commands.push_back("set Exif.Image.Artist Jane Doe");
             tagWithExiv2(path, commands);
         },
         true, true, true, false},
        {"placed.webp", [](const fs::path& path) { makePlacedPicture(path, true); }, true, true,
         true, false},
        {"placed.heic", [](const fs::path& path) { makePlacedPicture(path, true); }, true, true,
         false, true},
        {"unplaced.heic", [](const fs::path& path) { makePlacedPicture(path, false); }, false,
         false, false, false},
        {"grid.heic", [](const fs::path& path) { makePlacedPicture(path, false, 48); }, true, false,
         false, true},
        {"plain.gif", [](const fs::path& path) { plainPicture().gifsave(path.c_str()); }, false,
         false, false, false},
        {"bare.jpg", [](const fs::path& path) { makeJpeg(path); }, false, false, false, false},
        {"notes.jpg", [](const fs::path& path) { writeFile(path, "no picture"); }, false, false,
         false, true},
    };
    TempDir dir;
    const auto reader = makeExiv2MetadataReader();
    for (const KindCase& kind : cases) {
        SCOPED_TRACE(kind.file);
        const fs::path path = dir.path() / kind.file;
        kind.make(path);
        const std::string bytes = readFile(path);
        EXPECT_EQ(reader->carriesPlace(path.string()), kind.carriesPlace);

        const PlaceRemoval removal = reader->removePlace(path.string());

        EXPECT_EQ(removal.hadPlace, kind.hadPlace);
        EXPECT_EQ(removal.cleaned, kind.cleaned);
        EXPECT_EQ(removal.uncleanable, kind.uncleanable);
        EXPECT_EQ(removal.reason.empty(), !kind.uncleanable) << removal.reason;
        // A file that is not cleaned, for whatever reason, must keep every byte. A cleaned one
        // must lose every GPS key and keep its artist.
        if (!removal.cleaned) {
            EXPECT_EQ(readFile(path), bytes);
        } else {
            EXPECT_FALSE(reader->carriesPlace(path.string()));
            EXPECT_THAT(keysOf(path), Not(Contains(HasSubstr("GPS"))));
            EXPECT_EQ(metadataOf(path)["Exif.Image.Artist"], "Jane Doe");
        }
    }
}

// The EXIF block of a JPEG as written by exiv2: where its TIFF header starts, its byte
// order, and a reader of its numbers.
struct ExifBlock {
    // Holds the whole file, so tiff and every offset computed from it are positions in the file.
    std::string bytes;
    std::size_t tiff = 0;
    bool littleEndian = true;

    // Reads size bytes starting at at as one unsigned number in the block's byte order. For bytes
    // 01 02 with size 2, little-endian takes the byte at at+1 first and gives 0x0201; big-endian
    // gives 0x0102.
    unsigned number(std::size_t at, int size) const {
        unsigned value = 0;
        for (int i = 0; i < size; ++i) {
            const auto byte =
                static_cast<unsigned char>(bytes[at + (littleEndian ? size - 1 - i : i)]);
            value = (value << 8) | byte;
        }
        return value;
    }
};

// Gives the GPS directory a count of entries no file can hold: Exiv2 then reads the rest
// and passes over the directory with a warning.
void breakGpsDirectory(const fs::path& path) {
    ExifBlock exif{readFile(path)};
    // The TIFF header follows the six-byte Exif identifier, and the TIFF offsets below count from
    // it.
    exif.tiff = exif.bytes.find(std::string("Exif\0\0", 6)) + 6;
    // II marks little-endian; anything else is read as big-endian.
    exif.littleEndian = exif.bytes.compare(exif.tiff, 2, "II") == 0;
    // IFD0's offset is the four-byte number after the byte-order mark and the two-byte header
    // word.
    const std::size_t ifd0 = exif.tiff + exif.number(exif.tiff + 4, 4);
    // IFD0 begins with a two-byte entry count. Each entry is twelve bytes, with the tag in its
    // first two bytes and a value or offset in its last four.
    for (unsigned entry = 0; entry < exif.number(ifd0, 2); ++entry) {
        const std::size_t at = ifd0 + 2 + 12 * entry;
        // The variable gps takes this entry's value as the GPS directory's offset from the TIFF
        // header.
        if (exif.number(at, 2) == 0x8825) {
            const std::size_t gps = exif.tiff + exif.number(at + 8, 4);
            // Writing 0xFF to both count bytes gives 65535 in either byte order.
            exif.bytes[gps] = exif.bytes[gps + 1] = '\xff';
            writeFile(path, exif.bytes);
            return;
        }
    }
    // Reached only when IFD0 has no such entry, so a fixture without GPS fails loudly rather than
    // passing untested.
    FAIL() << "no GPS directory in " << path;
}

struct DamageCase {
    const char* label;
    std::function<void(const fs::path&)> damage;
    bool cleaned;
};

// With the header unreadable, removePlace refuses and the file keeps every byte. With only the GPS
// directory lost, it rewrites the block from what Exiv2 read, so the latitude bytes are gone while
// the artist and the pixels stay.
TEST(PlaceRemoval, DamagedMetadataIsWrittenAnewOrRefused) {
    const std::vector<DamageCase> cases = {
        // Exiv2 cannot read the block at all: nothing can vouch for it.
        {"broken TIFF header", damageExifSegment, false},
        // Exiv2 reads around the damage: the block is written anew from what it read, the
        // directory it passed over left behind.
        {"GPS directory out of bounds", breakGpsDirectory, true},
    };
    TempDir dir;
    const auto reader = makeExiv2MetadataReader();
    // The latitude 48/1 51/1 24/1 as the GPS directory holds it.
    std::string latitude;
    // Three rationals, each numerator and denominator stored as a four-byte little-endian number,
    // so 48 becomes 30 00 00 00. The assertion below checks that the fixture really holds this
    // pattern before it is damaged.
    for (const unsigned part : {48U, 1U, 51U, 1U, 24U, 1U}) {
        latitude += std::string(1, static_cast<char>(part)) + std::string(3, '\0');
    }
    for (const DamageCase& damage : cases) {
        SCOPED_TRACE(damage.label);
        // Each case rebuilds broken.jpg at the same path, then damages it.
        const fs::path picture = dir.path() / "broken.jpg";
        makeTaggedJpeg(picture,
                       {"set Exif.Image.Artist Jane Doe", "set Exif.GPSInfo.GPSLatitudeRef N",
                        "set Exif.GPSInfo.GPSLatitude 48/1 51/1 24/1"});
        ASSERT_NE(readFile(picture).find(latitude), std::string::npos);
        damage.damage(picture);
        const std::string bytes = readFile(picture);
        const std::string pixels = scanData(picture);

        const PlaceRemoval removal = reader->removePlace(picture.string());

        EXPECT_EQ(removal.cleaned, damage.cleaned);
        EXPECT_EQ(removal.uncleanable, !damage.cleaned) << removal.reason;
        if (damage.cleaned) {
            // After cleaning, the reader must no longer find the metadata damaged.
            EXPECT_FALSE(reader->read(picture.string()).damaged);
            EXPECT_EQ(readFile(picture).find(latitude), std::string::npos);
            EXPECT_EQ(metadataOf(picture)["Exif.Image.Artist"], "Jane Doe");
            EXPECT_EQ(scanData(picture), pixels);
        } else {
            EXPECT_EQ(readFile(picture), bytes);
        }
    }
}

} // namespace
} // namespace vistrel
