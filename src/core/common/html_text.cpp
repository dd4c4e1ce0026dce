/*
 * Converts text between the forms pages need. It percent-encodes file names and paths for links
 * and decodes them again. It escapes text for HTML, writing every non-ASCII or control character
 * as a hexadecimal numeric reference. textFromHtml drops tags and turns the four named entities
 * and any numeric reference back into UTF-8. Because escaping and reading share these forms,
 * escaped text read back gives the text again, except that NUL and bytes that are not UTF-8 come
 * back as U+FFFD.
 */
#include "common/html_text.h"

#include <cstdint>

namespace vistrel {

namespace {

// Every other byte, '/' and each byte of a UTF-8 character included, is percent-encoded by
// encodeUrlName.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes the hex digits most significant first, with no leading zeros: 0xE9 gives "&#xE9;" and 0
// gives "&#x0;".
void appendReference(std::string& out, std::uint32_t codePoint) {
    std::string digits;
    do {
        digits.insert(digits.begin(), kHexDigits[codePoint & 0xF]);
        codePoint >>= 4;
    } while (codePoint != 0);
    out += "&#x" + digits + ";";
}

// The length of the valid UTF-8 sequence at text[i] and its code point; 0 when the bytes
// there are not valid UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    // Lead bytes C0, C1 and F5 upward never start a valid sequence, so they fall to the last
    // branch; each lead keeps only its payload bits.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, which also keeps byte(k) inside the
    // text.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(k) & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 80 decodes to 0, below 0x800 (overlong); ED
    // A0 80 decodes to 0xD800 (a surrogate); F4 90 80 80 decodes to 0x110000.
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Expects a character as decodeUtf8 or numericReference give one, at most U+10FFFF, so four bytes
// suffice: U+E9 gives C3 A9.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
    const auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

int digitValue(char c, int base) {
    // 99 marks a non-digit that no base accepts; letters are read only up to F, so base 10 refuses
    // 'a', since 10 is not below 10.
    int value = 99;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// The length of the numeric character reference (&#233; or &#xE9;, closed by ';') that text
// starts with, and the character it names; 0 when it starts with none. A reference to no
// character (NUL, a surrogate, past U+10FFFF) names U+FFFD, as browsers read it.
std::size_t numericReference(std::string_view text, std::uint32_t& codePoint) {
    if (!text.starts_with("&#")) {
        return 0;
    }
    std::size_t i = 2;
    int base = 10;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    }
    const std::size_t firstDigit = i;
    std::uint32_t value = 0;
    for (int digit = 0; i < text.size() && (digit = digitValue(text[i], base)) >= 0; ++i) {
        // Saturates instead of wrapping: any value past the last character is no character.
        value = value > 0x10FFFF
                    ? value
                    : value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    // No digits ("&#;"), digits running to the end, or an ending other than ';' ("&#233 ") make no
    // reference.
    if (i == firstDigit || i >= text.size() || text[i] != ';') {
        return 0;
    }
    // "&#xE9;" gives 0xE9 and length 6; "&#0;" and "&#xD800;" give U+FFFD.
    const bool noCharacter = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF);
    codePoint = noCharacter ? 0xFFFD : value;
    return i + 1;
}

} // namespace

std::string encodeUrlName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHexDigits[byte >> 4]);
            out.push_back(kHexDigits[byte & 0xF]);
        }
    }
    return out;
}

std::string decodeUrlName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' counts only before two hex digits of either case: "%2f" gives '/', while "100%"
        // and "%zz" stay as written.
        const int high = text[i] == '%' && i + 2 < text.size() ? digitValue(text[i + 1], 16) : -1;
        const int low = high >= 0 ? digitValue(text[i + 2], 16) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The result holds only printable ASCII. Markup characters become named entities, and every other
// byte outside 0x20 to 0x7E becomes a numeric reference.
std::string escapeHtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (byte >= 0x80) {
                std::uint32_t codePoint = 0;
                const std::size_t length = decodeUtf8(text, i, codePoint);
                // A byte that starts no valid sequence becomes "&#xFFFD;" and only that byte is
                // skipped, so the next one is tried afresh: C3 41 gives "&#xFFFD;A".
                appendReference(out, length == 0 ? 0xFFFD : codePoint);
                i += length == 0 ? 1 : length;
                continue;
            }
            // Tab, line feed and the other control bytes, DEL too, become references: a tab gives
            // "&#x9;".
            if (byte < 0x20 || byte == 0x7F) {
                appendReference(out, byte);
            } else {
                out.push_back(static_cast<char>(byte));
            }
        }
        ++i;
    }
    return out;
}

std::string textFromHtml(std::string_view html) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    out.reserve(html.size());
    for (std::size_t i = 0; i < html.size();) {
        // Everything from '<' to the next '>' is dropped as a tag; a '<' with no '>' after it
        // drops the rest of the text.
        if (html[i] == '<') {
            const auto close = html.find('>', i);
            i = close == std::string_view::npos ? html.size() : close + 1;
            continue;
        }
        if (html[i] != '&') {
            out.push_back(html[i++]);
            continue;
        }
        std::uint32_t codePoint = 0;
        // Numeric references are written back as UTF-8, so "&#xE9;" gives C3 A9.
        if (const std::size_t length = numericReference(html.substr(i), codePoint); length > 0) {
            appendUtf8(out, codePoint);
            i += length;
            continue;
        }
        bool entity = false;
        for (const auto& [name, character] : kEntities) {
            if (html.substr(i, name.size()) == name) {
                out.push_back(character);
                i += name.size();
                entity = true;
                break;
            }
        }
        // An '&' that starts no known reference, as in "&nbsp;" or "AT&T", is kept as it is.
        if (!entity) {
            out.push_back(html[i++]);
        }
    }
    return out;
}

// Encodes each part between slashes on its own and keeps the slashes, so "web/a b.jpg" gives
// "web/a%20b.jpg"; an empty path gives an empty result.
std::string encodeUrlPath(std::string_view path) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        out += encodeUrlName(path.substr(start, slash - start));
        if (slash == std::string_view::npos) {
            return out;
        }
        out += '/';
        start = slash + 1;
    }
}

} // namespace vistrel
