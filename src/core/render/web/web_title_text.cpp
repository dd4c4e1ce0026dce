/*
 * Turns a title written in HTML into one line of page text, and a picture's file name into a
 * readable caption. webTitleText drops tags and collapses whitespace and <br> into single spaces.
 * It keeps well-formed character references as they are and escapes the rest through
 * escapeHtmlText. When nothing remains it falls back to the words' "untitled", or to a fixed
 * English title.
 */
#include "common/html_text.h"
#include "render/web/web_page_writer.h"
#include "render/web/web_words.h"

#include <cctype>

namespace vistrel {

namespace {

constexpr std::string_view kFallbackTitle = "Picture gallery";

bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The length of the character reference (&amp; &#233; &#xE9;) at text[i], 0 when there is
// none, so that a title's own references survive escaping.
std::size_t referenceLength(std::string_view text, std::size_t i) {
    // At most 32 name or digit characters may stand before the ';': "&amp;" gives 5 and "&#xE9;"
    // gives 6, while "&amp" with no ';' and "&;" give 0.
    std::size_t j = i + 1;
    const auto lengthToSemicolon = [&](auto belongs) {
        const std::size_t first = j;
        while (j < text.size() && j - first < 32 && belongs(text[j])) {
            ++j;
        }
        return j > first && j < text.size() && text[j] == ';' ? j + 1 - i : 0;
    };
    if (j < text.size() && text[j] == '#') {
        ++j;
        if (j < text.size() && (text[j] == 'x' || text[j] == 'X')) {
            ++j;
            return lengthToSemicolon(
                [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
        }
        return lengthToSemicolon(
            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    }
    if (j >= text.size() || !std::isalpha(static_cast<unsigned char>(text[j]))) {
        return 0;
    }
    return lengthToSemicolon(isAlnum);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Where the tag starting at text[i] ends (one past its '>'), or i when '<' starts no tag.
std::size_t tagEnd(std::string_view text, std::size_t i) {
    // A '<' starts a tag only before a letter, '/' or '!', and only when a '>' follows somewhere,
    // so "x<3" and "a < b" stay text.
    if (i + 1 >= text.size()) {
        return i;
    }
    const char next = text[i + 1];
    if (!std::isalpha(static_cast<unsigned char>(next)) && next != '/' && next != '!') {
        return i;
    }
    const std::size_t close = text.find('>', i);
    return close == std::string_view::npos ? i : close + 1;
}

// tag is the whole tag from its '<': "<br>", "<br/>" and "<BR class=x>" match, "<brx>" does not.
bool isLineBreak(std::string_view tag) {
    return tag.size() >= 4 && (tag[1] == 'b' || tag[1] == 'B') &&
           (tag[2] == 'r' || tag[2] == 'R') && !isAlnum(tag[3]);
}

} // namespace

std::string webTitleText(std::string_view titleHtml, const WebWords* words) {
    std::string out;
    std::string plain;
    bool pendingSpace = false;
    const auto flush = [&] {
        out += escapeHtmlText(plain);
        plain.clear();
    };
    for (std::size_t i = 0; i < titleHtml.size();) {
        const char c = titleHtml[i];
        std::size_t skip = 0;
        if (c == '<' && (skip = tagEnd(titleHtml, i)) != i) {
            // A line break parts two words; other tags (<b>, <em>) may stand inside one.
            if (isLineBreak(titleHtml.substr(i, skip - i))) {
                // A space is pending only after some text, so leading breaks and spaces vanish, a
                // run of several gives one space, and trailing ones are never written.
                pendingSpace = !out.empty() || !plain.empty();
            }
            i = skip;
            continue;
        }
        if (isSpace(c)) {
            pendingSpace = !out.empty() || !plain.empty();
            ++i;
            continue;
        }
        if (pendingSpace) {
            plain += ' ';
            pendingSpace = false;
        }
        if (c == '&' && (skip = referenceLength(titleHtml, i)) != 0) {
            // The plain text gathered so far is escaped first, keeping the order, and the
            // reference is then copied unescaped; a bare '&' goes to plain and is escaped.
            flush();
            out += titleHtml.substr(i, skip);
            i += skip;
            continue;
        }
        plain += c;
        ++i;
    }
    flush();
    if (out.empty()) {
        return words != nullptr ? words->html("untitled") : std::string(kFallbackTitle);
    }
    return out;
}

// Strips the last extension unless its dot is the first character, turns each run of '_', '-',
// space or tab into one space, trims the end and upper-cases an ASCII first letter:
// "my_trip--day-2.jpg" gives "My trip day 2", and ".hidden" stays ".hidden".
std::string readablePictureName(std::string_view fileName) {
    if (const std::size_t dot = fileName.rfind('.'); dot != std::string_view::npos && dot > 0) {
        fileName = fileName.substr(0, dot);
    }
    std::string text;
    for (const char c : fileName) {
        const bool space = c == '_' || c == '-' || c == ' ' || c == '\t';
        if (!space) {
            text += c;
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    }
    return text;
}

} // namespace vistrel
