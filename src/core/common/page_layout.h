#pragma once

#include "common/choices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

// "rows" or "boxes"; anything else gives nothing.
std::optional<PictureGrid> pictureGridFromText(std::string_view text);
std::string pictureGridText(PictureGrid grid);

// "2", "6" or "12"; anything else gives nothing.
std::optional<PageLayout> pageLayoutFromText(std::string_view text);

// "2", "6" or "12", as project files store it.
std::string pageLayoutText(PageLayout layout);

// A picture's box on a page, in HTML pixels.
struct PictureBox {
    std::int16_t width = 0;
    std::int16_t height = 0;
    bool operator==(const PictureBox&) const = default;
};

// The box of the layout before scaling: 505 x 379, 367 x 275 or 250 x 188.
PictureBox unscaledPictureBox(PageLayout layout);

// The scale text read as a decimal number with a '.' point; empty when it is not one.
std::optional<double> parseScale(std::string_view text);

// The scale in its shortest decimal form: 1, 0.5, 1.25.
std::string scaleText(double scale);

// base x scale in double precision, rounded to the nearest integer with halves going to
// the even neighbour; empty when the result does not fit a signed 16-bit integer.
std::optional<std::int16_t> scaleDimension(int base, double scale);

// The layout's box at that scale; empty when either side does not fit.
std::optional<PictureBox> scaledPictureBox(PageLayout layout, double scale);

// The box a web-ready thumbnail fits in: the layout's box in a grid of boxes; in rows, its
// height with room for a wide picture, up to four times as wide and as wide as half the
// display size allows (the thumbnails at twice the size are made from the display copy).
PictureBox thumbnailBox(PageLayout layout, double scale, PictureGrid grid, int displaySize);

} // namespace vistrel
