/*
 * Implements MetadataReader with Exiv2. read takes the first non-empty caption from the XMP
 * description, the IPTC caption, EXIF ImageDescription and then UserComment, in that order, and
 * also reads DateTimeOriginal. Exiv2 warnings mark the result damaged. An exception while reading
 * empties the result and marks it damaged, but a file that cannot be opened gives an empty,
 * undamaged result. Place removal, details and place checks are passed to helpers, and the
 * constructor runs setUpExiv2 before any of them.
 */
#include "collect/picture_metadata.h"
#include "exiv2_picture_details.h"
#include "exiv2_place_removal.h"
#include "exiv2_setup.h"

// Exiv2 0.27 hands out its objects in std::auto_ptr, which C++17 deprecates.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace vistrel {

namespace {

std::string xmpDescription(const Exiv2::XmpData& xmp) {
    const auto found = xmp.findKey(Exiv2::XmpKey("Xmp.dc.description"));
    if (found == xmp.end()) {
        return {};
    }
    // A LangAlt value holds one text per language, and the x-default entry is preferred.
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&found->value())) {
        const auto language = alternatives->value_.find("x-default");
        if (language != alternatives->value_.end()) {
            return captionFromField(language->second);
        }
        // Without a default language, the first one written is the caption.
        return alternatives->value_.empty()
                   ? std::string()
                   : captionFromField(alternatives->value_.begin()->second);
    }
    return captionFromField(found->toString());
}

std::string iptcCaption(const Exiv2::IptcData& iptc) {
    const auto found = iptc.findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
    return found == iptc.end() ? std::string() : captionFromField(found->toString());
}

std::string exifText(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end()) {
        return {};
    }
    // UserComment names its character set; the value converts UCS-2 to UTF-8.
    if (const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&found->value())) {
        return captionFromField(comment->comment());
    }
    return captionFromField(found->toString());
}

class Exiv2MetadataReader final : public MetadataReader {
public:
    Exiv2MetadataReader() { setUpExiv2(); }

    PictureMetadata read(const std::string& path) override {
        PictureMetadata metadata;
        // Warnings are cleared before each file, so exiv2Warned below reports this file only.
        clearExiv2Warnings();
        Exiv2::Image::AutoPtr image;
        try {
            image = Exiv2::ImageFactory::open(path, false);
        } catch (const std::exception&) {
            // A file Exiv2 cannot open as a picture holds no metadata it could be blamed for.
            return metadata;
        }
        try {
            image->readMetadata();
            // The order matters: ImageDescription is tried before UserComment.
            const char* exifKeys[] = {"Exif.Image.ImageDescription", "Exif.Photo.UserComment"};
            metadata.caption = xmpDescription(image->xmpData());
            if (metadata.caption.empty()) {
                metadata.caption = iptcCaption(image->iptcData());
            }
            // The loop goes through both keys but assigns only while the caption is still empty.
            for (const char* key : exifKeys) {
                if (metadata.caption.empty()) {
                    metadata.caption = exifText(image->exifData(), key);
                }
            }
            const auto& exif = image->exifData();
            const auto taken = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
            if (taken != exif.end()) {
                metadata.takenAt = takenAtFromExifText(taken->toString());
            }
            metadata.damaged = exiv2Warned();
        } catch (const std::exception&) {
            // Resetting drops a caption or date found before the failure.
            metadata = {};
            metadata.damaged = true;
        }
        return metadata;
    }

    PlaceRemoval removePlace(const std::string& path) override {
        return removePlaceWithExiv2(path);
    }

    PictureDetails readDetails(const std::string& path) override {
        return readDetailsWithExiv2(path);
    }

    bool carriesPlace(const std::string& path) override { return carriesPlaceWithExiv2(path); }
};

} // namespace

// The caller owns the reader through the returned unique_ptr.
std::unique_ptr<MetadataReader> makeExiv2MetadataReader() {
    return std::make_unique<Exiv2MetadataReader>();
}

} // namespace vistrel

#pragma GCC diagnostic pop
