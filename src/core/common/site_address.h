#pragma once

#include <string>
#include <string_view>

namespace vistrel {

// The web address a gallery is published at, from which its pages name themselves for
// sharing (canonical links, Open Graph, the sitemap).

// Why text is no usable address of a gallery, for a message that goes on "--base-url ...";
// empty when it is one: an absolute http or https address with a host, without spaces,
// control characters, quotes or angle brackets, and without a query or fragment (pages are
// named by appending to it).
std::string siteAddressProblem(std::string_view address);

// The address as the folder the pages are in: ending in '/'.
std::string siteFolderAddress(std::string_view address);

// The absolute address of the file at path (raw bytes, '/' between folders, relative to
// the gallery's top folder) in a gallery at folderAddress (as siteFolderAddress gives it):
// each folder and name percent-encoded.
std::string siteFileAddress(std::string_view folderAddress, std::string_view path);

} // namespace vistrel
