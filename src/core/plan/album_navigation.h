#pragma once

#include "plan/album_links.h"
#include "plan/album_work.h"

#include <map>
#include <string>
#include <vector>

namespace vistrel {

// The navigation of album (one of albums) for pages named with prefix. topTitleHtml names
// the top album when its album.txt gives no title.
AlbumNavigation albumNavigation(const std::vector<AlbumWork>& albums, const AlbumWork& album,
                                const std::string& prefix, const std::string& topTitleHtml);

// The display copy that stands for the album the run is at, relative to its folder, from the
// run's own state of it (the album's names, their sources and copies): its cover picture,
// else the cover of its first album below that has one; empty when there is none.
std::string currentAlbumCover(const AlbumFolder& folder, const std::vector<std::string>& names,
                              const std::vector<std::string>& sources,
                              const std::map<std::string, WebCopySet>& copies,
                              const AlbumNavigation& navigation);

} // namespace vistrel
