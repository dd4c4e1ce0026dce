#include "web_page_style.h"

#include "color_store.h"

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
constexpr int kGap = 12;
constexpr int kCellPadding = 8;
// Below this width a page counts as a phone's.
constexpr int kPhoneWidth = 600;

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

std::string webPageStyle(std::int32_t textColor, std::string_view encodedBackground,
                         const WebGrid& grid) {
    const WebPanel panel = readablePanel(textColor);
    const int cell = std::max(grid.cellWidth, 1) + 2 * kCellPadding;
    const int columns = std::max(grid.columns, 1);
    // Wide enough for the layout's columns and no more, so a large screen keeps them.
    const std::string pageWidth = px(columns * cell + (columns - 1) * kGap);
    std::string background = cssColor(panel.color);
    if (!encodedBackground.empty()) {
        background += " url(\"" + std::string(encodedBackground) + "\")";
    }
    std::string css;
    css += "*,::before,::after{box-sizing:border-box}";
    css += "body{margin:0;padding:8px;font:16px/1.5 system-ui,sans-serif;color:" +
           cssColor(textColor) + ";background:" + background + "}";
    css += "a{color:inherit}";
    css += ".panel{background:" + panelCss(panel) + ";border-radius:8px}";
    css += "header,main{max-width:" + pageWidth + ";margin:0 auto}";
    css += "header{margin-bottom:" + px(kGap) + ";padding:8px 12px;text-align:center}";
    css += "h1{margin:0;font-size:1.75em;line-height:1.25;overflow-wrap:anywhere}";
    css += ".sub{margin:0}";
    css += ".crumbs ol{list-style:none;margin:0 0 .5em;padding:0;display:flex;flex-wrap:wrap}";
    css += ".crumbs li+li:before{content:\"\\203A\";padding:0 .3em}";
    css += ".crumbs a{display:inline-block;min-height:24px;padding:2px 4px}";
    css += ".about{margin:.5em 0 0}.albums{margin-bottom:1em}";
    css += "nav{display:flex;justify-content:center;gap:12px;margin-top:8px}";
    css += "nav a,nav img{display:block}.gap{width:35px}";
    // The buttons are small pixel drawings with no larger copy: on dense screens they
    // scale crisp rather than blurred.
    css += "nav img{image-rendering:pixelated}";
    css += ".grid{display:grid;gap:" + px(kGap) +
           ";grid-template-columns:repeat(auto-fill,minmax(min(100%," + px(cell) + "),1fr))}";
    css += "figure{margin:0;padding:" + px(kCellPadding) + ";text-align:center;min-width:0}";
    css += "figure img{max-width:100%;height:auto;vertical-align:middle}";
    css += ".pic{display:inline-block;max-width:100%}";
    css += "figcaption{overflow-wrap:anywhere}";
    // A picture's own page: the display copy whole on the screen, the download link below.
    css += ".shot img{max-height:85vh;width:auto}";
    css += ".get{margin:" + px(kGap) + " 0 0;padding:8px;text-align:center}";
    css += ".get a{display:inline-block;min-height:24px;padding:2px 4px}";
    // Caption links stay at least 24 pixels high, a comfortable tap target.
    css += "figcaption a{display:inline-block;min-height:24px;padding:2px 4px}";
    // A long caption keeps to two lines on the grid, so that it cannot stretch its row; the
    // picture's page and the viewer show it whole.
    css += ".grid figcaption a{display:-webkit-box;-webkit-box-orient:vertical;"
           "-webkit-line-clamp:2;overflow:hidden}";
    if (grid.phoneColumns > 1) {
        css += "@media (max-width:" + px(kPhoneWidth - 1) +
               "){.grid{grid-template-columns:repeat(" + std::to_string(grid.phoneColumns) +
               ",minmax(0,1fr))}}";
    }
    css += webViewerStyle();
    return css;
}

std::string webViewerStyle() {
    std::string css;
    css += ".lv{width:100%;height:100%;max-width:none;max-height:none;margin:0;padding:8px;"
           "border:0;background:#000;color:#FFF;outline:none}";
    css += ".lv[open]{display:flex;flex-direction:column;align-items:center;gap:8px}";
    css += ".lv::backdrop{background:#000}";
    css += "body:has(.lv[open]){overflow:hidden}";
    css += ".lv-stage{position:relative;flex:1 1 0;min-height:0;width:100%}";
    css += ".lv-stage img{position:absolute;inset:0;margin:auto;max-width:100%;max-height:100%;"
           "width:auto;height:auto;animation:lv-in .25s ease-out}";
    css += "@keyframes lv-in{from{opacity:0}}";
    css += ".lv p{margin:0;display:flex;flex-wrap:wrap;justify-content:center;align-items:center;"
           "gap:8px;text-align:center}";
    css += ".lv-cap{white-space:pre-line;overflow-wrap:anywhere}";
    css += ".lv button,.lv a{min-height:32px;padding:4px 12px;font:inherit;color:#FFF;"
           "background:#333;border:1px solid #999;border-radius:4px;text-decoration:none}";
    css += ".lv button:disabled{color:#999}";
    css += ".lv [aria-pressed=true]{background:#FFF;color:#000}";
    css += ".lv :focus-visible{outline:2px solid #FFF;outline-offset:2px}";
    // Fingers need larger targets than a mouse pointer.
    css += "@media (pointer:coarse){.lv button,.lv a{min-width:44px;min-height:44px}}";
    css += "@media (prefers-reduced-motion:reduce){.lv-stage img{animation:none}}";
    // Clips: a play mark over the poster and the length in its corner.
    css += ".clip{position:relative;display:inline-block;max-width:100%}";
    css += ".clip::after{content:\"\";position:absolute;left:50%;top:50%;margin:-16px 0 0 -11px;"
           "border-style:solid;border-width:16px 0 16px 28px;"
           "border-color:transparent transparent transparent rgba(255,255,255,.9);"
           "filter:drop-shadow(0 0 3px #000)}";
    css += ".len{position:absolute;right:4px;bottom:4px;padding:0 4px;font-size:.875em;"
           "line-height:1.5;color:#FFF;background:#000;border-radius:4px}";
    css += ".vh{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);"
           "white-space:nowrap}";
    css += ".lv-stage video{position:absolute;inset:0;margin:auto;max-width:100%;max-height:100%}";
    return css;
}

} // namespace vistrel
