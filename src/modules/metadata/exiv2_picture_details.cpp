#include "exiv2_picture_details.h"

// Exiv2 0.27 hands out its objects in std::auto_ptr, which C++17 deprecates.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace vistrel {

namespace {

// Only these keys are read: the place, serial numbers, the maker note and the owner's name
// are never looked at, so no path leads from them to a page.
const Exiv2::Exifdatum* exifEntry(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() || found->count() == 0 ? nullptr : &*found;
}

std::string exifString(const Exiv2::ExifData& exif, const char* key) {
    const Exiv2::Exifdatum* entry = exifEntry(exif, key);
    return entry ? entry->toString() : std::string();
}

std::optional<double> exifNumber(const Exiv2::ExifData& exif, const char* key) {
    const Exiv2::Exifdatum* entry = exifEntry(exif, key);
    if (!entry) {
        return std::nullopt;
    }
    const Exiv2::Rational value = entry->toRational(0);
    if (value.second == 0) {
        return std::nullopt;
    }
    return static_cast<double>(value.first) / value.second;
}

std::string xmpString(const Exiv2::XmpData& xmp, const char* key) {
    const auto found = xmp.findKey(Exiv2::XmpKey(key));
    return found == xmp.end() ? std::string() : found->toString();
}

} // namespace

PictureDetails readDetailsWithExiv2(const std::string& path) {
    PictureDetails details;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path, false);
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        details.make = exifString(exif, "Exif.Image.Make");
        details.model = exifString(exif, "Exif.Image.Model");
        details.lens = exifString(exif, "Exif.Photo.LensModel");
        if (details.lens.empty()) {
            details.lens = xmpString(image->xmpData(), "Xmp.aux.Lens");
        }
        details.focalLength = exifNumber(exif, "Exif.Photo.FocalLength");
        if (const Exiv2::Exifdatum* film = exifEntry(exif, "Exif.Photo.FocalLengthIn35mmFilm")) {
            details.focalLength35 = static_cast<int>(film->toLong(0));
        }
        if (const Exiv2::Exifdatum* time = exifEntry(exif, "Exif.Photo.ExposureTime")) {
            const Exiv2::Rational value = time->toRational(0);
            details.exposureTime = std::pair<long, long>(value.first, value.second);
        }
        details.fNumber = exifNumber(exif, "Exif.Photo.FNumber");
        if (const Exiv2::Exifdatum* iso = exifEntry(exif, "Exif.Photo.ISOSpeedRatings")) {
            details.iso = iso->toLong(0);
        }
        details.takenAt = exifString(exif, "Exif.Photo.DateTimeOriginal");
    } catch (const std::exception&) {
        // A file Exiv2 cannot read says nothing of how it was taken.
        return {};
    }
    return details;
}

} // namespace vistrel

#pragma GCC diagnostic pop
