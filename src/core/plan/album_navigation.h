#pragma once

#include "album_links.h"
#include "album_work.h"

#include <string>
#include <vector>

namespace vistrel {

// The navigation of album (one of albums) for pages named with prefix. topTitleHtml names
// the top album when its album.txt gives no title.
AlbumNavigation albumNavigation(const std::vector<AlbumWork>& albums, const AlbumWork& album,
                                const std::string& prefix, const std::string& topTitleHtml);

} // namespace vistrel
