#pragma once

#include <vector>

namespace vistrel {

// The gallery pages of a web-ready album: each shows a run of its pictures, by index.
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

// `count` pictures on pages of `perPage`, in order; no pictures, no pages.
WebPages planWebPages(int count, int perPage);

} // namespace vistrel
