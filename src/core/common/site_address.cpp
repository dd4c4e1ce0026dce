#include "site_address.h"

#include "html_text.h"

#include <cctype>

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
    return {};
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
