// Any bytes as a file name: the URL form is unreserved characters and percent escapes that
// decode to the name, and the page-text form is printable ASCII that cannot open an element
// and reads back as plain text that escapes to it again (written into an alt text, it is
// escaped once).
#include "common/html_text.h"
#include "fuzz_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Empty when the text is not made of unreserved characters and %XX escapes alone.
std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isUnreserved(text[i])) {
            out.push_back(text[i]);
            continue;
        }
        if (text[i] != '%' || i + 2 >= text.size() || hexValue(text[i + 1]) < 0 ||
            hexValue(text[i + 2]) < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
        i += 2;
    }
    return out;
}

// True when text starts with &amp; &lt; &gt; &quot; or &#xHEX;
bool startsReference(std::string_view text) {
    for (const std::string_view named : {"&amp;", "&lt;", "&gt;", "&quot;"}) {
        if (text.starts_with(named)) {
            return true;
        }
    }
    if (!text.starts_with("&#x")) {
        return false;
    }
    std::size_t i = 3;
    while (i < text.size() && hexValue(text[i]) >= 0) {
        ++i;
    }
    return i > 3 && i < text.size() && text[i] == ';';
}

void checkPageText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        vistrel::fuzzCheck(c >= 0x20 && c <= 0x7E, "page text is printable ASCII");
        vistrel::fuzzCheck(c != '<' && c != '>' && c != '"', "page text has no < > or \"");
        vistrel::fuzzCheck(c != '&' || startsReference(text.substr(i)),
                           "every & in page text starts a reference");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string url = vistrel::encodeUrlName(name);
    vistrel::fuzzCheck(percentDecode(url) == name, "the URL form decodes to the name");
    const std::string text = vistrel::escapeHtmlText(name);
    checkPageText(text);

    bool unreserved = true;
    bool plain = true;
    for (const char c : name) {
        unreserved = unreserved && isUnreserved(c);
        plain = plain && (isUnreserved(c) || c == ' ');
    }
    // Any bytes at all read as text without a fault (the sanitizers watch).
    static_cast<void>(vistrel::textFromHtml(name));
    // NUL is the one character a reference cannot bring back: it reads as U+FFFD.
    if (name.find('\0') == std::string_view::npos) {
        vistrel::fuzzCheck(vistrel::escapeHtmlText(vistrel::textFromHtml(text)) == text,
                           "page text reads back as text that escapes to it again");
    }
    vistrel::fuzzCheck(unreserved == (url == name), "a URL name is unchanged iff unreserved");
    vistrel::fuzzCheck(!plain || text == name, "plain page text is unchanged");
    return 0;
}
