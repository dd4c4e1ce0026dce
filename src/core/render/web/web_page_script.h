#pragma once

#include <string_view>

namespace vistrel {

// The inline script of every web-ready page: the arrow keys follow the page's prev/next
// links.
std::string_view webNavigationScript();

// The inline script of gallery pages: the viewer. It walks the whole album from the list the
// album's data file gives (window.vistrelAlbum), keeps the address in step with the item
// shown, and leaves the links alone when that list is missing, so that they open the
// pictures' own pages as they do without scripts. Each item carries its kind; a kind shows
// itself through its entry in `kinds`.
std::string_view webViewerScript();

} // namespace vistrel
