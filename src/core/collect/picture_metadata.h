#pragma once

#include "collect/picture_details.h"
#include "common/choices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

// What a picture says of itself.
struct PictureMetadata {
    // The first caption found among XMP dc:description (x-default), IPTC Caption-Abstract,
    // EXIF ImageDescription and EXIF UserComment: UTF-8 plain text, see captionFromField.
    // Empty when none of them holds one.
    std::string caption;
    // EXIF DateTimeOriginal as seconds of its wall-clock time (see wallClockSeconds).
    std::optional<std::int64_t> takenAt;
    // Some or all of the metadata could not be read; what could be is above.
    bool damaged = false;
};

// What removing the recording place and the serial numbers from a file did.
struct PlaceRemoval {
    // It carried a place: GPS coordinates, or a place named in XMP or IPTC.
    bool hadPlace = false;
    // A place or serial numbers were removed and the file written back, its pixels as they
    // were.
    bool cleaned = false;
    // It may still carry them: its kind cannot be written (HEIC and AVIF with Exiv2 0.27),
    // its metadata could not be read whole, or writing failed. Not to be published.
    bool uncleanable = false;
    // Why it is uncleanable, for the run's report.
    std::string reason;
};

class MetadataReader {
public:
    virtual ~MetadataReader() = default;
    // Never throws for what the file holds: a damaged or hostile block gives damaged=true.
    virtual PictureMetadata read(const std::string& path) = 0;

    // Edits the file in place, without decoding its pixels, so that it no longer says where
    // it was taken (EXIF GPS, XMP and IPTC location) nor which camera or lens took it (their
    // serial numbers and the maker note, which holds serials in most makes). Caption, date,
    // copyright, artist and the rest stay. Meant for the run's own copy of an original.
    // Never throws for what the file holds. A reader that cannot edit files says so.
    virtual PlaceRemoval removePlace(const std::string& /*path*/) {
        PlaceRemoval removal;
        removal.uncleanable = true;
        removal.reason = "This metadata reader cannot edit files";
        return removal;
    }

    // How the picture was taken, for galleries that show it (see PictureDetails); reads
    // only, and never the place or serial numbers. Empty when the file says nothing of it or
    // cannot be read; never throws for what the file holds.
    virtual PictureDetails readDetails(const std::string& /*path*/) { return {}; }

    // Whether the file says where it was taken; reads only. False when it cannot be read.
    virtual bool carriesPlace(const std::string& /*path*/) { return false; }
};

// The Exiv2 reader, in the library linked into the metadata module and the tests.
std::unique_ptr<MetadataReader> makeExiv2MetadataReader();

// Loads the metadata module from the module folder of the data folder appFolder, so that
// runs which read no metadata never load Exiv2. Throws RunError when it cannot be loaded.
std::unique_ptr<MetadataReader> loadMetadataReader(const std::string& appFolder);

// A caption field's bytes as caption text: UTF-8 kept, anything else read as Latin-1;
// runs of white space (line breaks too) and NULs made one space, trimmed. Empty for
// nothing but white space and for the placeholders cameras write ("OLYMPUS DIGITAL
// CAMERA", "SONY DSC", ...), which describe no picture.
std::string captionFromField(std::string_view bytes);

// Bytes that are not valid UTF-8 taken as Latin-1 and converted; valid UTF-8 as it is.
std::string utf8FromUnknown(std::string_view bytes);

// Seconds since 1970-01-01 00:00 of a wall-clock date and time, time zones left aside, so
// that EXIF dates and local file times compare.
std::int64_t wallClockSeconds(int year, int month, int day, int hour, int minute, int second);

// "YYYY:MM:DD HH:MM:SS" as wallClockSeconds; empty for blank, zero or malformed dates.
std::optional<std::int64_t> takenAtFromExifText(std::string_view text);

} // namespace vistrel
