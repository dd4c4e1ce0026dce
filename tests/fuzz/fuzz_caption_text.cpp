// Any bytes as a caption field from a picture, a name to order, and an EXIF date: the
// caption is valid UTF-8 with single inner spaces, the order is strict and total, and a
// date is read or refused, never misread.
#include "collect/picture_metadata.h"
#include "collect/picture_order.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// An independent statement of well-formed UTF-8 (RFC 3629).
bool isWellFormedUtf8(std::string_view text) {
    // Walks one character at a time: the lead byte sets how many continuation bytes follow (extra)
    // and the allowed range [low, high] for the first of them, and any break in that pattern makes
    // the whole text ill-formed.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (byte <= 0x7F) {
            ++i;
            continue;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            extra = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            extra = 2;
            // After E0 the first continuation byte must be at least A0, which refuses overlong
            // three-byte forms; after ED it must be at most 9F, which refuses the UTF-16 surrogate
            // code points.
            low = byte == 0xE0 ? 0xA0 : 0x80;
            high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            extra = 3;
            // After F0 the floor of 90 refuses overlong four-byte forms; after F4 the ceiling of
            // 8F keeps code points at or below U+10FFFF.
            low = byte == 0xF0 ? 0x90 : 0x80;
            high = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            // C0, C1, F5 to FF and a stray continuation byte (80 to BF) can never start a
            // character.
            return false;
        }
        // The continuation bytes would run past the end: with size 2, i 0 and extra 2, 2 >= 2
        // refuses it.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Only the first continuation byte has the narrowed range; the second and third take
            // any of 80 to BF.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string caption = vistrel::captionFromField(bytes);
    vistrel::fuzzCheck(isWellFormedUtf8(caption), "a caption is well-formed UTF-8");
    vistrel::fuzzCheck(caption.empty() || (caption.front() != ' ' && caption.back() != ' '),
                       "a caption is trimmed");
    vistrel::fuzzCheck(caption.find("  ") == std::string::npos, "a caption has single spaces");
    for (const char c : caption) {
        vistrel::fuzzCheck(c != '\n' && c != '\r' && c != '\t' && c != '\0',
                           "a caption is one line");
    }
    // Reading a caption a second time must leave it unchanged.
    vistrel::fuzzCheck(vistrel::captionFromField(caption) == caption, "a caption is settled");

    // The input splits at its midpoint, so an odd size of 5 gives a left of 2 bytes and a right of
    // 3.
    const std::string_view left = bytes.substr(0, size / 2);
    const std::string_view right = bytes.substr(size / 2);
    const bool less = vistrel::naturalLess(left, right);
    const bool greater = vistrel::naturalLess(right, left);
    vistrel::fuzzCheck(!(less && greater), "the natural order is strict");
    vistrel::fuzzCheck(left == right || less || greater, "the natural order is total");
    vistrel::fuzzCheck(!vistrel::naturalLess(left, left), "no name comes before itself");

    // Only a date the reader accepts is checked; a refused one is nothing.
    if (const auto taken = vistrel::takenAtFromExifText(bytes)) {
        // Years 1 to 9999 of the proleptic Gregorian calendar.
        vistrel::fuzzCheck(*taken >= vistrel::wallClockSeconds(1, 1, 1, 0, 0, 0) &&
                               *taken <= vistrel::wallClockSeconds(9999, 12, 31, 23, 59, 60),
                           "a date lies within the years it can name");
    }
    return 0;
}
