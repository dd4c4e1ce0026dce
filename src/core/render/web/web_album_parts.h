#pragma once

#include "plan/album_links.h"
#include "render/web/web_page_style.h"

#include <string>
#include <vector>

namespace vistrel {

// The parts of a web-ready page that only a gallery of albums has; each is empty without.

// The trail from the top album to the page's own, in the header.
std::string albumCrumbs(const AlbumNavigation& navigation);
// The album's description from its album.txt, as a paragraph of text.
std::string albumDescription(const AlbumNavigation& navigation);
// The albums below, each a card with its cover, title and count, before the pictures, in
// cells of grid.
std::string albumCards(const std::vector<AlbumLink>& albums, const WebGrid& grid);

} // namespace vistrel
