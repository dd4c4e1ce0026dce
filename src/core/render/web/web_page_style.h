#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vistrel {

// The contrast ratio of two colours (red in the low byte), 1 to 21, as accessibility
// checkers compute it from relative luminance.
double contrastRatio(std::int32_t first, std::int32_t second);

// The panel that text sits on: white or black, whichever reads better with the text
// colour, and as see-through as it can be while the text keeps a 4.5:1 contrast over any
// background showing through it.
struct WebPanel {
    std::int32_t color = 0;
    int opacityPercent = 100;
};
WebPanel readablePanel(std::int32_t textColor);

// How the picture grid of a page flows: its cell width (the widest picture), the columns
// it may reach on a wide screen, the columns it keeps on a phone, and the height of a row
// of pictures when they are laid out in rows, on a wide screen and on a phone (0: half).
struct WebGrid {
    int cellWidth = 0;
    int columns = 1;
    int phoneColumns = 1;
    int rowHeight = 0;
    int phoneRowHeight = 0;
};

// The values a theme's style sheet reads, as custom properties on :root: --text, --panel,
// --panel-solid, --background, --page-width, --cell, --row, --row-phone and, where a phone keeps
// more than one column, --phone-grid. encodedBackground is the background image's already encoded
// file name (empty: none).
std::string webStyleVariables(std::int32_t textColor, std::string_view encodedBackground,
                              const WebGrid& grid);

} // namespace vistrel
