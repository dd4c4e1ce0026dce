#pragma once

#include "plan/album_links.h"
#include "render/web/web_page_style.h"

#include <string>
#include <vector>

namespace vistrel {

struct WebTheme;
class WebWords;

// The parts of a web-ready page that only a gallery of albums has, from theme's templates,
// in words' language; each is empty without.

// The trail from the top album to the page's own, in the header (crumbs.html).
std::string albumCrumbs(const WebTheme& theme, const WebWords& words,
                        const AlbumNavigation& navigation);
// The album's description from its album.txt, as a paragraph of text (about.html).
std::string albumDescription(const WebTheme& theme, const WebWords& words,
                             const AlbumNavigation& navigation);
// The albums below, each a card with its cover, title and count ("12 pictures", in the
// language's plural form) (album.html), each filling a column of the cards' grid.
std::string albumCards(const WebTheme& theme, const WebWords& words,
                       const std::vector<AlbumLink>& albums);

} // namespace vistrel
