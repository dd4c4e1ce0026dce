/*
 * Converts the text and date fields of a picture's metadata into the forms the collector uses.
 * utf8FromUnknown keeps bytes that already form valid UTF-8 and otherwise reads every byte as
 * Latin-1. captionFromField builds on it to fold white space and drop the captions camera firmware
 * writes. takenAtFromExifText parses an EXIF date, and wallClockSeconds turns its parts into a
 * count of seconds that ignores time zones.
 */
#include "collect/picture_metadata.h"

#include <array>
#include <charconv>

namespace vistrel {

namespace {

// Camera firmware fills the description with these when the photographer wrote none.
constexpr std::array<std::string_view, 6> kPlaceholders = {
    "OLYMPUS DIGITAL CAMERA", "SONY DSC",
    "DIGITAL CAMERA",         "KONICA MINOLTA DIGITAL CAMERA",
    "MINOLTA DIGITAL CAMERA", "SAMSUNG CAMERA PICTURES"};

// The length of the UTF-8 sequence starting at text[at], or 0 when none starts there.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    // A lead byte 0xxxxxxx starts one byte, 110xxxxx two, 1110xxxx three and 11110xxx four. A
    // stray continuation byte, or 0xF8 and above, starts nothing.
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, which also keeps the loop below inside
    // the view.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t next = 1; next < length; ++next) {
        const auto byte = static_cast<unsigned char>(text[at + next]);
        if ((byte & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), code points
    // past 0x10FFFF, and the UTF-16 surrogates D800 to DFFF.
    const bool valid = code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? length : 0;
}

bool isUtf8(std::string_view text) {
    // All or nothing: one bad sequence anywhere makes the whole field Latin-1. Empty text counts
    // as UTF-8.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

bool isSpace(char letter) {
    // Compares explicitly instead of calling std::isspace, so the result does not depend on the
    // locale.
    return letter == ' ' || letter == '\t' || letter == '\n' || letter == '\r' || letter == '\v' ||
           letter == '\f' || letter == '\0';
}

} // namespace

std::string utf8FromUnknown(std::string_view bytes) {
    if (isUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string text;
    for (const char letter : bytes) {
        const auto byte = static_cast<unsigned char>(letter);
        if (byte < 0x80) {
            text += letter;
        } else {
            // A Latin-1 byte is its own code point, written in two bytes as 110000xx 10xxxxxx:
            // 0xE9 becomes C3 A9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string captionFromField(std::string_view bytes) {
    std::string caption;
    bool space = false;
    for (const char letter : utf8FromUnknown(bytes)) {
        if (isSpace(letter)) {
            // A separator is added only before the next kept character, so leading and trailing
            // runs disappear and inner runs become one space.
            space = !caption.empty();
            continue;
        }
        if (space) {
            caption += ' ';
            space = false;
        }
        caption += letter;
    }
    // The check runs after folding and is case-sensitive, so only the exact firmware text is
    // dropped; a caption with more words is kept.
    for (const std::string_view placeholder : kPlaceholders) {
        if (caption == placeholder) {
            return {};
        }
    }
    return caption;
}

std::int64_t wallClockSeconds(int year, int month, int day, int hour, int minute, int second) {
    // Days from the civil date (proleptic Gregorian), after Howard Hinnant's algorithm.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    // Subtracting 399 first makes the division round down for negative years, so era is the
    // 400-year cycle that holds y.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // Counts days from 1 March, so February and its leap day end the year: January 1 gives
    // (153*10+2)/5 = 306.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01.
    const std::int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

std::optional<std::int64_t> takenAtFromExifText(std::string_view text) {
    // YYYY:MM:DD HH:MM:SS, the separators as EXIF writes them.
    if (text.size() < 19) {
        return std::nullopt;
    }
    std::array<int, 6> parts{};
    const std::array<std::size_t, 6> starts = {0, 5, 8, 11, 14, 17};
    const std::array<std::size_t, 6> lengths = {4, 2, 2, 2, 2, 2};
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const char* first = text.data() + starts[index];
        const char* last = first + lengths[index];
        // Each field must be used whole, so a blank or space-padded field fails. The separator
        // positions are never read.
        const auto [end, error] = std::from_chars(first, last, parts[index]);
        if (error != std::errc() || end != last) {
            return std::nullopt;
        }
    }
    const auto [year, month, day, hour, minute, second] = parts;
    // Day 31 passes for any month and second 60 passes as a leap second. wallClockSeconds counts a
    // day past the month's end on into the next month.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 60) {
        return std::nullopt;
    }
    return wallClockSeconds(year, month, day, hour, minute, second);
}

} // namespace vistrel
