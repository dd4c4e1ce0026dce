#include "render/web/web_page_style.h"

#include "common/color_store.h"
#include "render/web/web_image_sources.h"

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kBlack = 0;
constexpr double kMinimumContrast = 4.5;
// A see-through panel's colour depends on the browser's rounding and on what shows
// through, so it must clear the minimum by this much; an opaque one needs no margin.
constexpr double kSeeThroughMargin = 0.1;
// Gaps and paddings of the grid, in CSS pixels; the page widths are computed from them.
constexpr int kGap = kWebGridGap;
constexpr int kCellPadding = kWebCellPadding;

double channelLuminance(std::uint32_t channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(std::int32_t color) {
    const auto value = static_cast<std::uint32_t>(color);
    return 0.2126 * channelLuminance(value & 0xFFU) +
           0.7152 * channelLuminance((value >> 8U) & 0xFFU) +
           0.0722 * channelLuminance((value >> 16U) & 0xFFU);
}

std::int32_t grey(int level) {
    return level | (level << 8) | (level << 16);
}

std::string cssColor(std::int32_t color) {
    return "#" + colorHex(color);
}

std::string panelCss(const WebPanel& panel) {
    if (panel.opacityPercent >= 100) {
        return cssColor(panel.color);
    }
    const std::string level = panel.color == kWhite ? "255" : "0";
    return "rgba(" + level + "," + level + "," + level + ",." +
           std::to_string(panel.opacityPercent) + ")";
}

std::string px(int value) {
    return std::to_string(value) + "px";
}

} // namespace

double contrastRatio(std::int32_t first, std::int32_t second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

WebPanel readablePanel(std::int32_t textColor) {
    const std::int32_t textColor24 = textColor & 0xFFFFFF;
    const bool white = contrastRatio(textColor24, kWhite) >= contrastRatio(textColor24, kBlack);
    const int panelLevel = white ? 255 : 0;
    // The worst background behind a white panel is black, and white behind a black one.
    const int backdropLevel = 255 - panelLevel;
    for (const int opacity : {80, 85, 90, 95}) {
        const int seen = static_cast<int>(
            std::lround((panelLevel * opacity + backdropLevel * (100 - opacity)) / 100.0));
        if (contrastRatio(textColor24, grey(seen)) >= kMinimumContrast + kSeeThroughMargin) {
            return {grey(panelLevel), opacity};
        }
    }
    return {grey(panelLevel), 100};
}

std::string webStyleVariables(std::int32_t textColor, std::string_view encodedBackground,
                              const WebGrid& grid) {
    const WebPanel panel = readablePanel(textColor);
    const int cell = std::max(grid.cellWidth, 1) + 2 * kCellPadding;
    const int columns = std::max(grid.columns, 1);
    // Wide enough for the layout's columns and no more, so a large screen keeps them.
    const int pageWidth = columns * cell + (columns - 1) * kGap;
    std::string css =
        ":root{--text:" + cssColor(textColor) + ";--panel:" + panelCss(panel) +
        ";--panel-solid:" + cssColor(panel.color) + ";--background:" +
        (encodedBackground.empty() ? std::string("none")
                                   : "url(\"" + std::string(encodedBackground) + "\")") +
        ";--page-width:" + px(pageWidth) + ";--cell:" + px(cell) +
        ";--row:" + px(std::max(grid.rowHeight, 1)) + ";--row-phone:" +
        px(grid.phoneRowHeight > 0 ? grid.phoneRowHeight : std::max(grid.rowHeight / 2, 1));
    if (grid.phoneColumns > 1) {
        css += ";--phone-grid:repeat(" + std::to_string(grid.phoneColumns) + ",minmax(0,1fr))";
    }
    return css + "}";
}

} // namespace vistrel
