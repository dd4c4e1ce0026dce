#pragma once

#include <string>
#include <vector>

namespace vistrel {

// An album as the pages of another one link to it. Every path is relative to the folder of
// the page that links, '/' between folders, not yet encoded.
struct AlbumLink {
    // Page text: escaped already.
    std::string titleHtml;
    // The album's table of contents.
    std::string href;
    // Its pictures and those of the albums below it.
    int pictureCount = 0;
    // The cover's thumbnails and size; empty in a classic gallery or when it has none.
    std::string coverThumb;
    std::string coverThumb2x;
    int coverWidth = 0;
    int coverHeight = 0;
    // The cover's display copy, for pages that name a picture to share.
    std::string coverDisplay;
    // The 2x thumbnail's own width in pixels; 0: unknown.
    int coverThumb2xWidth = 0;
};

// Where an album's pages are in the tree of albums, and what they link to.
struct AlbumNavigation {
    // From the top album down to the album itself (the last one, whose href is empty);
    // empty in a gallery without albums.
    std::vector<AlbumLink> crumbs;
    // The albums directly below that have pictures, in order.
    std::vector<AlbumLink> subAlbums;
    // The description from album.txt, plain text.
    std::string description;
    // The display copy that stands for the album itself, relative to its folder; empty when
    // it has none (see currentAlbumCover).
    std::string coverDisplay;
};

} // namespace vistrel
