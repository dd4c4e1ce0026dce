/*
 * Turns the raw EXIF fields of a picture into labelled lines for the pages. detailLines builds
 * each value with the helpers here and adds a line only when its value is non-empty, so the order
 * of its calls fixes the order on the page. Free text goes through detailText, which converts it
 * with utf8FromUnknown, folds white space and caps its length. cameraName strips company words
 * from the make and drops the make when the model already names it. Numbers go through
 * decimalText, so they show at most one decimal.
 */
#include "collect/picture_details.h"

#include "collect/picture_metadata.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace vistrel {

namespace {

// The cap counts bytes, not characters. Because detailText backs off to a character boundary, a
// cut field may end up to three bytes shorter.
constexpr std::size_t kMaxDetailBytes = 200;

// Words a maker's registered name ends in, lower case, without dots and commas.
constexpr std::array<std::string_view, 9> kCompanyWords = {
    "corporation", "corp", "co", "ltd", "coltd", "inc", "company", "imaging", "optical"};

// Casts through unsigned char so that bytes above 127 never reach tolower as negative values.
std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& letter : lower) {
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return lower;
}

// Only the text is lowered, so word must already be lower case. The match must end at a space, a
// hyphen or the end of the text: "Acmex 10" does not start with the word "acme".
bool startsWithWord(std::string_view text, std::string_view word) {
    if (word.empty() || text.size() < word.size() || lowered(text.substr(0, word.size())) != word) {
        return false;
    }
    return text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '-';
}

// Cuts company words off the end one at a time. The last word is lowered, stripped of dots and
// commas, and checked against kCompanyWords. "Acme Co., Ltd." loses "Ltd." and then "Co.," to give
// "Acme". A make of one word is never cut.
std::string makerName(std::string make) {
    for (;;) {
        const std::size_t space = make.rfind(' ');
        if (space == std::string::npos) {
            return make;
        }
        std::string word;
        for (const char letter : make.substr(space + 1)) {
            if (letter != '.' && letter != ',') {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            }
        }
        bool company = false;
        for (const std::string_view known : kCompanyWords) {
            company = company || word == known;
        }
        if (!company) {
            return make;
        }
        make.resize(space);
        // Drops the comma and spaces before the cut word, so the next pass sees a clean last word.
        while (!make.empty() && (make.back() == ',' || make.back() == ' ')) {
            make.pop_back();
        }
    }
}

// 2.8 as "2.8", 8.0 as "8": one decimal, none when it is nought.
std::string decimalText(double value) {
    char buffer[32];
    // Rounding to tenths first makes the nought test match what is printed: 7.96 becomes 80 tenths
    // and prints "8", not "8.0".
    const double tenths = std::round(value * 10.0);
    if (std::fmod(tenths, 10.0) == 0.0) {
        std::snprintf(buffer, sizeof buffer, "%.0f", tenths / 10.0);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10.0);
    }
    return buffer;
}

std::string exposureText(std::pair<long, long> time) {
    // A zero or negative part gives no text, so there is no division by zero and no negative time.
    if (time.first <= 0 || time.second <= 0) {
        return {};
    }
    const double seconds = static_cast<double>(time.first) / static_cast<double>(time.second);
    // Fast shutter speeds are fractions on every camera's dial; slow ones are decimals.
    if (seconds < 0.25) {
        // Rounding the reciprocal lets a stored {10, 2500} print as "1/250 s". Times of 0.25 s and
        // longer print as decimals, for example "0.5 s".
        return "1/" + decimalText(std::round(1.0 / seconds)) + " s";
    }
    return decimalText(seconds) + " s";
}

std::string focalText(const PictureDetails& details, const DetailWords& words) {
    // The negated comparison also rejects NaN, which a plain <= 0 test would let through.
    if (!details.focalLength || !(*details.focalLength > 0.0)) {
        return {};
    }
    std::string text = decimalText(*details.focalLength) + " mm";
    // When the 35 mm value equals the rounded real length, it is left out: 50.0 mm with 50 shows
    // "50 mm", while 4.3 mm with 24 shows "4.3 mm (35 mm equivalent: 24 mm)".
    const bool sameOnFilm =
        details.focalLength35 && std::lround(*details.focalLength) == *details.focalLength35;
    if (details.focalLength35 && *details.focalLength35 > 0 && !sameOnFilm) {
        const std::string& equivalent = words.equivalent;
        // A pattern without {mm} is shown as it stands. Otherwise the four characters of "{mm}"
        // are replaced by the number.
        const std::size_t at = equivalent.find("{mm}");
        text += " (" +
                (at == std::string::npos
                     ? equivalent
                     : equivalent.substr(0, at) + std::to_string(*details.focalLength35) +
                           equivalent.substr(at + 4)) +
                ")";
    }
    return text;
}

// "2024:06:01 14:03:22" as "2024-06-01 14:03", or as words.date writes it; empty for a date
// that is none.
std::string takenText(std::string_view exifDate, const DetailWords& words) {
    // Passing this parser guarantees at least 19 bytes and digits at the field positions, so the
    // stoi calls below only see digits.
    if (!takenAtFromExifText(exifDate)) {
        return {};
    }
    if (words.date) {
        const auto number = [&](std::size_t at, std::size_t length) {
            return std::stoi(std::string(exifDate.substr(at, length)));
        };
        // Positions 0, 5, 8, 11 and 14 hold year, month, day, hour and minute; seconds are not
        // shown.
        return words.date(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2));
    }
    // Overwrites whatever separators stand at positions 4 and 7, so only the digits come from the
    // field.
    std::string text(exifDate.substr(0, 16));
    text[4] = '-';
    text[7] = '-';
    return text;
}

} // namespace

std::string detailText(std::string_view bytes) {
    std::string text;
    bool space = false;
    for (const char letter : utf8FromUnknown(bytes)) {
        if (letter == '\0' || std::isspace(static_cast<unsigned char>(letter))) {
            // A space is added only before the next kept character, so leading and trailing runs
            // vanish.
            space = !text.empty();
            continue;
        }
        if (space) {
            text += ' ';
            space = false;
        }
        text += letter;
    }
    if (text.size() > kMaxDetailBytes) {
        std::size_t end = kMaxDetailBytes;
        // Back to the first byte of a character.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
            --end;
        }
        text.resize(end);
    }
    return text;
}

std::string cameraName(std::string_view make, std::string_view model) {
    const std::string maker = makerName(detailText(make));
    const std::string camera = detailText(model);
    // When one of the two is empty, the other is returned alone.
    if (camera.empty() || maker.empty()) {
        return camera.empty() ? maker : camera;
    }
    // When the make has no space, find gives npos and the first word is the whole make.
    const std::string firstWord = lowered(maker.substr(0, maker.find(' ')));
    // The make is dropped when the model starts with the whole cleaned make or just its first
    // word: make "Acme Photo" with model "ACME X1" gives "ACME X1".
    if (startsWithWord(camera, lowered(maker)) || startsWithWord(camera, firstWord)) {
        return camera;
    }
    return maker + " " + camera;
}

std::vector<PictureDetail> detailLines(const PictureDetails& details, const DetailWords& words) {
    std::vector<PictureDetail> lines;
    const auto add = [&lines](std::string label, std::string value) {
        if (!value.empty()) {
            lines.push_back({std::move(label), std::move(value)});
        }
    };
    add(words.camera, cameraName(details.make, details.model));
    add(words.lens, detailText(details.lens));
    add(words.focalLength, focalText(details, words));
    // Exposure time and aperture share one line: "1/250 s, f/2.8", or just "f/2.8" when the time
    // is missing or unusable.
    std::string exposure = details.exposureTime ? exposureText(*details.exposureTime) : "";
    if (details.fNumber && *details.fNumber > 0.0) {
        exposure += (exposure.empty() ? "f/" : ", f/") + decimalText(*details.fNumber);
    }
    add(words.exposure, exposure);
    // A zero or negative ISO counts as absent.
    add(words.iso, details.iso && *details.iso > 0 ? std::to_string(*details.iso) : "");
    add(words.taken, takenText(details.takenAt, words));
    return lines;
}

} // namespace vistrel
