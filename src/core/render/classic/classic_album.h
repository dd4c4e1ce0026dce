#pragma once

#include "common/output_sink.h"
#include "common/page_layout.h"
#include "plan/album_links.h"
#include "plan/classic_pages.h"
#include "plan/decided_picture.h"

#include <string>
#include <vector>

namespace vistrel {

// What the classic pages of one album are made from: its decided pictures and their pages,
// the albums its table of contents links to, and where it is in the gallery.
struct ClassicAlbum {
    const std::vector<DecidedPicture>* pictures = nullptr;
    const ClassicPages* pages = nullptr;
    // The albums below, then the one above (crumbs), as the album's navigation has them.
    const AlbumNavigation* navigation = nullptr;
    // The album's folder in the gallery ("" for the top album).
    std::string galleryPath;
    PictureBox box{1, 1};
    // The values in effect before the album's first picture.
    const PictureValues* valuesBefore = nullptr;
};

// The album's gallery pages and table of contents, into the sink under the album's folder:
// byte for byte the generated format.
void renderClassicAlbum(const ClassicAlbum& album, OutputSink& sink);

// The names of the files renderClassicAlbum makes, relative to the album's folder.
std::vector<std::string> classicAlbumFiles(const ClassicAlbum& album);

} // namespace vistrel
