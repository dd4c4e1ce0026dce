#include "exiv2_place_removal.h"

#include "exiv2_setup.h"
#include "heif_metadata_items.h"

#include <algorithm>
#include <array>
#include <string_view>

// Exiv2 0.27 hands out its objects in std::auto_ptr, which C++17 deprecates.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace vistrel {

namespace {

// What a metadata entry tells of the picture's origin. Private entries go with the place
// though they name none: serial numbers, the maker note, a GPS block's bare version.
enum class Origin { None, Place, Private };

// A key, and every key below it: the members of a structure, the items of an array.
bool isOrBelow(std::string_view key, std::string_view parent) {
    return key.starts_with(parent) &&
           (key.size() == parent.size() || key[parent.size()] == '[' || key[parent.size()] == '/');
}

Origin exifOrigin(const Exiv2::Exifdatum& datum) {
    const std::string group = datum.groupName();
    const std::string key = datum.key();
    if (group == "GPSInfo" || key == "Exif.Image.GPSTag") {
        // A version alone says that a receiver was there, not where the camera was.
        return key == "Exif.GPSInfo.GPSVersionID" || key == "Exif.Image.GPSTag" ? Origin::Private
                                                                                : Origin::Place;
    }
    static const std::array<std::string_view, 5> privates = {
        "Exif.Photo.BodySerialNumber", "Exif.Photo.LensSerialNumber",
        "Exif.Image.CameraSerialNumber", "Exif.Photo.ImageUniqueID", "Exif.Photo.MakerNote"};
    if (std::find(privates.begin(), privates.end(), key) != privates.end() ||
        group == "MakerNote" || Exiv2::ExifTags::isMakerGroup(group)) {
        return Origin::Private;
    }
    return Origin::None;
}

Origin xmpOrigin(const std::string& key) {
    static const std::array<std::string_view, 8> places = {
        "Xmp.photoshop.City",        "Xmp.photoshop.State",   "Xmp.photoshop.Country",
        "Xmp.iptc.Location",         "Xmp.iptc.CountryCode",  "Xmp.iptcExt.LocationCreated",
        "Xmp.iptcExt.LocationShown", "Xmp.xmpDM.shotLocation"};
    static const std::array<std::string_view, 6> privates = {
        "Xmp.aux.SerialNumber",        "Xmp.aux.LensSerialNumber", "Xmp.exifEX.BodySerialNumber",
        "Xmp.exifEX.LensSerialNumber", "Xmp.exif.GPSVersionID",    "Xmp.exif.ImageUniqueID"};
    const auto below = [&](std::string_view parent) { return isOrBelow(key, parent); };
    if (std::any_of(privates.begin(), privates.end(), below)) {
        return Origin::Private;
    }
    if (key.starts_with("Xmp.exif.GPS") || std::any_of(places.begin(), places.end(), below)) {
        return Origin::Place;
    }
    return Origin::None;
}

Origin iptcOrigin(const std::string& key) {
    static const std::array<std::string_view, 7> places = {
        "Iptc.Application2.City",          "Iptc.Application2.SubLocation",
        "Iptc.Application2.ProvinceState", "Iptc.Application2.CountryCode",
        "Iptc.Application2.CountryName",   "Iptc.Application2.LocationCode",
        "Iptc.Application2.LocationName"};
    return std::find(places.begin(), places.end(), key) != places.end() ? Origin::Place
                                                                        : Origin::None;
}

// What a file's metadata says of its origin, family by family.
struct Findings {
    bool place = false;
    bool inExif = false;
    bool inXmp = false;
    bool inIptc = false;
    // The file declares a block that Exiv2 did not read: it may say anything.
    bool unread = false;

    bool any() const { return inExif || inXmp || inIptc; }
};

Findings findOrigin(Exiv2::Image& image, const std::string& path) {
    Findings findings;
    const HeifMetadataItems items = heifMetadataItems(path);
    findings.unread =
        (items.exif && image.exifData().empty()) || (items.xmp && image.xmpData().empty());
    const auto note = [&](Origin origin, bool& family) {
        family = family || origin != Origin::None;
        findings.place = findings.place || origin == Origin::Place;
    };
    for (const Exiv2::Exifdatum& datum : image.exifData()) {
        note(exifOrigin(datum), findings.inExif);
    }
    for (const Exiv2::Xmpdatum& datum : image.xmpData()) {
        note(xmpOrigin(datum.key()), findings.inXmp);
    }
    for (const Exiv2::Iptcdatum& datum : image.iptcData()) {
        note(iptcOrigin(datum.key()), findings.inIptc);
    }
    return findings;
}

template <typename Data, typename Test> void eraseWhere(Data& data, Test test) {
    for (auto datum = data.begin(); datum != data.end();) {
        datum = test(*datum) ? data.erase(datum) : std::next(datum);
    }
}

void eraseOrigin(Exiv2::Image& image) {
    eraseWhere(image.exifData(),
               [](const Exiv2::Exifdatum& datum) { return exifOrigin(datum) != Origin::None; });
    eraseWhere(image.xmpData(),
               [](const Exiv2::Xmpdatum& datum) { return xmpOrigin(datum.key()) != Origin::None; });
    eraseWhere(image.iptcData(), [](const Exiv2::Iptcdatum& datum) {
        return iptcOrigin(datum.key()) != Origin::None;
    });
}

bool writable(const Exiv2::Image& image, Exiv2::MetadataId family) {
    return (image.checkMode(family) & Exiv2::amWrite) != 0;
}

// The file opened and its metadata read, with whether Exiv2 complained; throws what Exiv2
// throws.
Exiv2::Image::AutoPtr readImage(const std::string& path, bool& damaged) {
    clearExiv2Warnings();
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path, false);
    image->readMetadata();
    damaged = exiv2Warned();
    return image;
}

PlaceRemoval uncleanable(PlaceRemoval removal, const std::string& reason) {
    removal.uncleanable = true;
    removal.reason = reason;
    return removal;
}

} // namespace

PlaceRemoval removePlaceWithExiv2(const std::string& path) {
    PlaceRemoval removal;
    bool damaged = false;
    Exiv2::Image::AutoPtr image;
    try {
        image = readImage(path, damaged);
    } catch (const std::exception& error) {
        return uncleanable(removal, std::string("Its metadata cannot be read: ") + error.what());
    }
    const Findings findings = findOrigin(*image, path);
    removal.hadPlace = findings.place;
    if (findings.unread) {
        return uncleanable(removal, "Its EXIF or XMP block cannot be read");
    }
    // A block Exiv2 passed over may hold anything: the file is written anew from what could
    // be read, and checked below.
    if (!findings.any() && !damaged) {
        return removal;
    }
    const bool canWrite = (!(findings.inExif || damaged) || writable(*image, Exiv2::mdExif)) &&
                          (!(findings.inXmp || damaged) || writable(*image, Exiv2::mdXmp)) &&
                          (!findings.inIptc || writable(*image, Exiv2::mdIptc));
    if (!canWrite) {
        return uncleanable(removal, "Its place or serial numbers cannot be removed from a " +
                                        image->mimeType() + " file");
    }
    try {
        eraseOrigin(*image);
        image->writeMetadata();
        image.reset();
        const Exiv2::Image::AutoPtr written = readImage(path, damaged);
        const Findings left = findOrigin(*written, path);
        if (damaged || left.any() || left.unread) {
            return uncleanable(removal, "Its metadata is damaged");
        }
    } catch (const std::exception& error) {
        return uncleanable(removal,
                           std::string("Its metadata cannot be rewritten: ") + error.what());
    }
    removal.cleaned = true;
    return removal;
}

bool carriesPlaceWithExiv2(const std::string& path) {
    try {
        bool damaged = false;
        const Findings findings = findOrigin(*readImage(path, damaged), path);
        // What cannot be read may hold a place.
        return findings.place || findings.unread;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace vistrel

#pragma GCC diagnostic pop
