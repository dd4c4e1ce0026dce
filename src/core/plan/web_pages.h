#pragma once

#include <vector>

namespace vistrel {

// The pages of a web-ready album: one page shows all of its pictures and clips; only an
// album too long for one page is split, each page showing a run of them, by index.
struct WebPage {
    int number = 1;
    int first = 0;
    int count = 0;
};

struct WebPages {
    std::vector<WebPage> pages;
    // Index of the page each picture is on.
    std::vector<int> pageOf;
};

// Past this many pictures an album's page would keep a phone busy: it is split.
inline constexpr int kWebAlbumPageItems = 500;

// `count` pictures on pages of `perPage`, in order; no pictures, one empty page (an album
// of albums still shows its cards).
WebPages planWebPages(int count, int perPage = kWebAlbumPageItems);

} // namespace vistrel
