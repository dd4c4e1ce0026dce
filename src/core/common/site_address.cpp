#include "common/site_address.h"

#include "common/html_text.h"

#include <cctype>
#include <charconv>
#include <uriparser/Uri.h>

namespace vistrel {

namespace {

// Sitemaps take addresses of fewer than 2048 characters, and the gallery's own names come
// after its address.
constexpr std::size_t kMaxAddressLength = 2000;

bool startsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) {
            return false;
        }
    }
    return true;
}

std::string_view rangeText(const UriTextRangeA& range) {
    if (range.first == nullptr || range.afterLast == nullptr) {
        return {};
    }
    return {range.first, static_cast<std::size_t>(range.afterLast - range.first)};
}

// What the address's own grammar refuses (a '%' without two hex digits, a bracket out of
// place), read by a URI parser rather than by hand, and a port no server can listen on.
std::string parsedAddressProblem(std::string_view address, std::string_view expected) {
    const std::string text(address);
    UriUriA uri;
    const char* errorAt = nullptr;
    if (uriParseSingleUriA(&uri, text.c_str(), &errorAt) != URI_SUCCESS) {
        std::size_t column =
            errorAt == nullptr ? 0 : static_cast<std::size_t>(errorAt - text.c_str());
        // The parser stops after a '%' that has no two hex digits: show it from the '%'.
        const std::size_t percent = text.rfind('%', column);
        if (percent != std::string::npos && column - percent <= 2) {
            column = percent;
        }
        return std::string(expected) + "; it goes wrong at \"" +
               text.substr(std::min(column, text.size())) + "\"";
    }
    const std::string_view host = rangeText(uri.hostText);
    const std::string_view port = rangeText(uri.portText);
    uriFreeUriMembersA(&uri);
    if (host.empty()) {
        return std::string(expected) + ", with a host name";
    }
    if (!port.empty()) {
        unsigned number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (error != std::errc() || end != port.data() + port.size() || number == 0 ||
            number > 65535) {
            return std::string(expected) + ", with a port from 1 to 65535";
        }
    }
    return {};
}

} // namespace

std::string siteAddressProblem(std::string_view address) {
    const std::string_view expected = "must be an absolute web address such as "
                                      "https://example.org/photos/";
    std::size_t schemeEnd = 0;
    if (startsWithNoCase(address, "https://")) {
        schemeEnd = 8;
    } else if (startsWithNoCase(address, "http://")) {
        schemeEnd = 7;
    } else {
        return std::string(expected) + " (http:// or https://)";
    }
    for (const char letter : address) {
        const auto byte = static_cast<unsigned char>(letter);
        // These would end an attribute or a sitemap's element, or are no part of an address.
        if (byte <= 0x20 || byte >= 0x7F || letter == '"' || letter == '\'' || letter == '<' ||
            letter == '>' || letter == '\\' || letter == '`') {
            return std::string(expected) + ", without spaces, quotes, angle brackets or letters "
                                           "beyond ASCII (write a host name as xn--...)";
        }
    }
    if (address.find_first_of("?#") != std::string_view::npos) {
        return std::string(expected) + ", without a query (?) or fragment (#)";
    }
    if (address.size() > kMaxAddressLength) {
        return std::string(expected) + ", of at most " + std::to_string(kMaxAddressLength) +
               " characters";
    }
    const std::string_view rest = address.substr(schemeEnd);
    // A host, perhaps with a port; a user name or password would be published on every page.
    const std::string_view host = rest.substr(0, rest.find('/'));
    if (host.find('@') != std::string_view::npos) {
        return std::string(expected) + ", without a user name or password";
    }
    if (host.empty() || host.front() == ':' || host.front() == '.') {
        return std::string(expected) + ", with a host name";
    }
    return parsedAddressProblem(address, expected);
}

std::string siteFolderAddress(std::string_view address) {
    std::string folder(address);
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string siteFileAddress(std::string_view folderAddress, std::string_view path) {
    return std::string(folderAddress) + encodeUrlPath(path);
}

} // namespace vistrel
