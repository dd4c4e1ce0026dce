/*
 * Converts page layouts, picture grids and scales to and from the text that project files store,
 * and derives the pixel boxes pictures take on a page. A box is worked out in one chain:
 * unscaledPictureBox gives the layout's base size, scaledPictureBox scales each side through
 * scaleDimension, and thumbnailBox widens that box for grids of rows.
 */
#include "common/page_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vistrel {

std::optional<PageLayout> pageLayoutFromText(std::string_view text) {
    if (text == "2") {
        return PageLayout::Two;
    }
    if (text == "6") {
        return PageLayout::Six;
    }
    if (text == "12") {
        return PageLayout::Twelve;
    }
    return std::nullopt;
}

std::string pageLayoutText(PageLayout layout) {
    // The text is the enumerator's integer value, so the enumerators must hold 2, 6 and 12 for the
    // result to read back through pageLayoutFromText.
    return std::to_string(static_cast<int>(layout));
}

std::string scaleText(double scale) {
    // The fixed form of the largest or smallest double takes a few hundred characters, so 400
    // holds any value; a failure gives an empty string.
    char text[400];
    // Fixed notation: the scale box reads decimals, never an exponent.
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, scale, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string();
}

PictureBox unscaledPictureBox(PageLayout layout) {
    switch (layout) {
    case PageLayout::Six:
        return {367, 275};
    case PageLayout::Twelve:
        return {250, 188};
    case PageLayout::Two:
        // Two shares the final return.
        break;
    }
    return {505, 379};
}

std::optional<double> parseScale(std::string_view text) {
    // Only spaces are trimmed; a tab makes the text no number.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto* end = text.data() + text.size();
    // The fixed format refuses exponents, and the stop must reach the end, so "1.5x" and "1e2"
    // give nothing; "inf" and "nan" parse but fail the finite check.
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int16_t> scaleDimension(int base, double scale) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double rounded = std::nearbyint(static_cast<double>(base) * scale);
    // Written negated so that a NaN product, which fails both comparisons, also gives nothing.
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::optional<PictureBox> scaledPictureBox(PageLayout layout, double scale) {
    const PictureBox box = unscaledPictureBox(layout);
    const auto width = scaleDimension(box.width, scale);
    const auto height = scaleDimension(box.height, scale);
    if (!width || !height) {
        return std::nullopt;
    }
    return PictureBox{*width, *height};
}

PictureBox thumbnailBox(PageLayout layout, double scale, PictureGrid grid, int displaySize) {
    // A scale whose box does not fit gives a 1 x 1 box.
    const PictureBox box = scaledPictureBox(layout, scale).value_or(PictureBox{1, 1});
    if (grid == PictureGrid::Boxes) {
        return box;
    }
    constexpr int kWidest = 4;
    // Six at scale 1 with display size 1000: max(367, 500) is 500, below 4 x 275 and INT16_MAX, so
    // the box is 500 x 275.
    const int width =
        std::min({box.height * kWidest, std::max<int>(box.width, displaySize / 2), int{INT16_MAX}});
    // The floor of 1 keeps the width positive when a zero or negative scale leaves the height at
    // zero or below.
    return {static_cast<std::int16_t>(std::max(width, 1)), box.height};
}

std::optional<PictureGrid> pictureGridFromText(std::string_view text) {
    if (text == "rows") {
        return PictureGrid::Rows;
    }
    if (text == "boxes") {
        return PictureGrid::Boxes;
    }
    return std::nullopt;
}

std::string pictureGridText(PictureGrid grid) {
    // Any value other than Rows gives "boxes".
    return grid == PictureGrid::Rows ? "rows" : "boxes";
}

} // namespace vistrel
