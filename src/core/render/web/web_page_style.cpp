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
    // Caption links stay at least 24 pixels high, a comfortable tap target.
    css += "figcaption a{display:inline-block;min-height:24px;padding:2px 4px}";
    if (grid.phoneColumns > 1) {
        css += "@media (max-width:" + px(kPhoneWidth - 1) +
               "){.grid{grid-template-columns:repeat(" + std::to_string(grid.phoneColumns) +
               ",minmax(0,1fr))}}";
    }
    css += ".lv{width:100%;height:100%;max-width:none;max-height:none;margin:0;padding:8px;"
           "border:0;background:#000;color:#FFF}";
    css += ".lv[open]{display:flex;flex-direction:column;align-items:center;gap:8px}";
    css += ".lv::backdrop{background:#000}";
    css += ".lv img{flex:1 1 0;min-height:0;max-width:100%;object-fit:contain}";
    css += ".lv p{margin:0;display:flex;flex-wrap:wrap;justify-content:center;gap:8px}";
    css += ".lv button,.lv a{min-height:32px;padding:4px 12px;font:inherit;color:#FFF;"
           "background:#333;border:1px solid #999;border-radius:4px}";
    css += ".lv button:disabled{color:#999}";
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
    css += ".lv video{flex:1 1 0;min-height:0;max-width:100%}";
    return css;
}

std::string_view webPageScript() {
    // Built at run time so that the page holds no image without a source; the pictures'
    // own links still open the display copies where scripts do not run.
    static constexpr std::string_view kScript = R"JS((function () {
var d = document, box, img, cap, orig, back, fore, at = 0;
function pics() { return d.querySelectorAll('a.pic'); }
function show(i) {
  var all = pics();
  if (i < 0 || i >= all.length) return;
  at = i;
  var a = all[i], o = a.getAttribute('data-original');
  img.hidden = clip(a);
  if (!img.hidden) img.src = a.href;
  img.alt = a.querySelector('img').alt;
  cap.textContent = a.closest('figure').querySelector('figcaption').textContent;
  orig.hidden = !o;
  if (o) orig.href = o; else orig.removeAttribute('href');
  back.disabled = i === 0;
  fore.disabled = i === all.length - 1;
}
var vid;
// A clip plays in a video element of its own; whatever played before stops.
function clip(a) {
  if (vid) { vid.pause(); vid.remove(); vid = null; }
  if (a.getAttribute('data-kind') !== 'video') return false;
  vid = d.createElement('video');
  vid.controls = true;
  vid.playsInline = true;
  vid.preload = 'none';
  vid.poster = a.getAttribute('data-poster');
  vid.src = a.href;
  img.after(vid);
  return true;
}
function build() {
  box = d.createElement('dialog');
  box.className = 'lv';
  box.setAttribute('aria-label', 'Picture viewer');
  box.innerHTML = '<img alt=""><p class="lv-cap"></p><p><button type="button" data-step="-1">Previous</button>' +
    '<button type="button" data-step="1">Next</button><a class="lv-orig">Original</a>' +
    '<button type="button" data-step="0">Close</button></p>';
  img = box.querySelector('img');
  cap = box.querySelector('.lv-cap');
  orig = box.querySelector('.lv-orig');
  back = box.querySelector('[data-step="-1"]');
  fore = box.querySelector('[data-step="1"]');
  box.addEventListener('click', function (e) {
    var step = e.target.getAttribute('data-step');
    if (e.target === box || step === '0') box.close();
    else if (step) show(at + Number(step));
  });
  box.addEventListener('close', function () { if (vid) vid.pause(); });
  d.body.appendChild(box);
}
d.addEventListener('click', function (e) {
  var a = e.target.closest && e.target.closest('a[data-n]');
  if (!a || e.button || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
  e.preventDefault();
  if (!box) build();
  show(Number(a.getAttribute('data-n')));
  if (!box.open) box.showModal();
});
d.addEventListener('keydown', function (e) {
  if (e.defaultPrevented || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
  var step = e.key === 'ArrowLeft' ? -1 : e.key === 'ArrowRight' ? 1 : 0;
  if (!step) return;
  if (box && box.open) {
    e.preventDefault();
    show(at + step);
    return;
  }
  var a = d.querySelector('nav a[rel~="' + (step < 0 ? 'prev' : 'next') + '"]');
  if (!a) return;
  e.preventDefault();
  location.href = a.href;
});
})();
)JS";
    return kScript;
}

} // namespace vistrel
