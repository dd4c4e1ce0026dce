#pragma once

#include "common/choices.h"

#include <vector>

namespace vistrel {

// The classic pages of one album, laid out from its number of pictures alone. Pictures are
// named by their index in the album's decided pictures (0, 1, ...). A page's head, a caption
// row and the table of contents take their title, colour and prefix from the picture whose
// values were in effect when the old page loop wrote them: valuesFrom, or -1 for the values
// in effect before the album's first picture.
struct ClassicRow {
    // The filled picture cells, left to right; the row's caption cells are theirs.
    std::vector<int> pictures;
    int valuesFrom = 0;
};

struct ClassicPage {
    int number = 1;
    int valuesFrom = 0;
    // Two pictures a page: a picture line and a caption line each.
    std::vector<int> pictures;
    // Six and twelve: a table of rows.
    std::vector<ClassicRow> rows;
    // False for a page the run closed without its end lines.
    bool ended = true;
    // Row ends a modify run writes after a page it closed without its end.
    int trailingRowEnds = 0;
};

struct ClassicPages {
    PageLayout layout = PageLayout::Two;
    std::vector<ClassicPage> pages;
    // Index of the page each picture is on.
    std::vector<int> pageOf;
    // Whether the table of contents gets its two closing lines.
    bool contentsEnded = false;
    int contentsValuesFrom = 0;
};

// The classic layout of `count` pictures, with the rules of the generated format as they
// stand, quirks included:
// - two a page: pictures 1-2, 3-4, ...; the table of contents is never closed;
// - six and twelve: rows of two or three picture cells, each row followed by its caption
//   cells; positions past the last picture stay empty;
// - six: a page whose next row would start past the last picture is closed at once without
//   its end lines, and the table of contents is closed (a modify run also ends two rows);
// - twelve: such a page ends there, and the table of contents is closed;
// - a page that would start past the last picture is not made.
// An album of a gallery with albums that has no pictures has no pages and a closed table
// of contents. A caption row takes the values of the picture read last when it is written,
// which is the next row's first picture when there is one.
ClassicPages planClassicPages(int count, PageLayout layout, bool modifyRun, bool inAlbumTree);

} // namespace vistrel
