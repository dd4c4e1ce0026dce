#include "render/web/web_image_sources.h"

#include "common/html_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace vistrel {

namespace {

std::string px(int value) {
    return std::to_string(value) + "px";
}

// "a.webp 253w, b.webp 506w" of the candidates, narrowest first, each width once: a second
// candidate of one width would be an error in the page.
std::string widthSrcset(std::vector<WebImageSource> candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.width < b.width; });
    std::string srcset;
    int last = 0;
    for (const WebImageSource& candidate : candidates) {
        if (candidate.width <= last) {
            continue;
        }
        last = candidate.width;
        srcset += (srcset.empty() ? "" : ", ") + encodeUrlPath(candidate.file) + " " +
                  std::to_string(candidate.width) + "w";
    }
    return srcset;
}

WebSources widthSources(const std::vector<WebImageSource>& candidates, std::string sizes) {
    std::string srcset = widthSrcset(candidates);
    if (srcset.find(',') == std::string::npos) {
        return {};
    }
    return {std::move(srcset), std::move(sizes)};
}

} // namespace

void putSources(TemplateValues& values, const WebSources& sources) {
    values.text("srcset", sources.srcset).text("sizes", sources.sizes);
}

void putSize(TemplateValues& values, int width, int height) {
    const bool known = width > 0 && height > 0;
    values.text("width", known ? std::to_string(width) : std::string())
        .text("height", known ? std::to_string(height) : std::string());
}

std::string gridSizes(const WebGrid& grid, int shownWidth) {
    const int width = std::max(shownWidth, 1);
    // Around the picture: the page's padding each side, and the cell's.
    const int around = 2 * kWebBodyPadding + 2 * kWebCellPadding;
    // Past this screen width the picture shows at its own width, up to it the cell's.
    const int ownWidthFrom = width + around;
    std::string sizes;
    const int phoneColumns = std::max(grid.phoneColumns, 1);
    if (phoneColumns > 1) {
        // On a phone the columns stay, and share the screen less their gaps. A theme with
        // narrower paddings than these (dark, modern) draws a column wider, so the columns
        // are counted edge to edge: a picture is never drawn wider than the file it loads.
        const int gaps = (phoneColumns - 1) * kWebGridGap;
        const int phoneOwnWidthFrom =
            phoneColumns * (width + 2 * kWebCellPadding) + gaps + 2 * kWebBodyPadding;
        sizes += "(max-width: " + px(std::min(phoneOwnWidthFrom, kWebPhoneWidth) - 1) +
                 ") calc((100vw - " + px(gaps) + ") / " + std::to_string(phoneColumns) + "), ";
        if (ownWidthFrom <= kWebPhoneWidth) {
            return sizes + px(width);
        }
    }
    return sizes + "(max-width: " + px(ownWidthFrom - 1) + ") calc(100vw - " + px(around) + "), " +
           px(width);
}

WebSources thumbnailSources(const WebImageSource& thumb, const WebImageSource& thumb2x,
                            int shownWidth, const WebGrid& grid) {
    if (thumb2x.file.empty()) {
        return {};
    }
    if (thumb.width <= 0 || thumb2x.width <= 0) {
        return {encodeUrlPath(thumb.file) + " 1x, " + encodeUrlPath(thumb2x.file) + " 2x", ""};
    }
    return widthSources({thumb, thumb2x}, gridSizes(grid, shownWidth));
}

WebSources rowThumbnailSources(const std::vector<WebImageSource>& files, int width, int height,
                               const WebGrid& grid) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    std::vector<WebImageSource> known;
    std::copy_if(files.begin(), files.end(), std::back_inserter(known),
                 [](const WebImageSource& file) { return !file.file.empty() && file.width > 0; });
    const double ratio = static_cast<double>(width) / height;
    // The figure's whole width, so that a theme that draws the picture edge to edge is
    // covered as well as one with padding around it.
    const auto drawn = [&](int row, int widest) {
        return std::clamp(static_cast<int>(std::ceil(ratio * row * kWebRowStretch)), 1, widest);
    };
    const int phoneRow = grid.phoneRowHeight > 0 ? grid.phoneRowHeight : grid.rowHeight / 2;
    const int phone = drawn(std::max(phoneRow, 1), kWebPhoneWidth - 2 * kWebBodyPadding);
    const int wide = drawn(std::max(grid.rowHeight, 1), INT16_MAX);
    return widthSources(known, "(max-width: " + px(kWebPhoneWidth - 1) + ") " + px(phone) + ", " +
                                   px(wide));
}

std::string webCardSizes() {
    // Half the screen, whatever a theme's padding and gaps take from it.
    return "(max-width: " + px(kWebPhoneWidth - 1) + ") 50vw, " +
           px(2 * kWebCardWidth + kWebGridGap);
}

std::string shotSizes(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int around = 2 * kWebBodyPadding + 2 * kWebCellPadding;
    // Where the screen is wide for its height and short for the picture, the height limits
    // it: the picture is kWebShotHeightPercent of the screen's height high.
    const long long ratioWidth = static_cast<long long>(kWebShotHeightPercent) * width;
    const long long ratioHeight = 100LL * height;
    const long long divisor = std::gcd(ratioWidth, ratioHeight);
    const long long tallestLimited = ratioHeight / kWebShotHeightPercent;
    return "(min-aspect-ratio: " + std::to_string(ratioWidth / divisor) + "/" +
           std::to_string(ratioHeight / divisor) +
           ") and (max-height: " + std::to_string(tallestLimited) + "px) calc(" +
           std::to_string(kWebShotHeightPercent) + "vh * " + std::to_string(width) + " / " +
           std::to_string(height) + "), (max-width: " + px(width + around - 1) + ") calc(100vw - " +
           px(around) + "), " + px(width);
}

WebSources displaySources(const std::vector<WebImageSource>& narrower,
                          const WebImageSource& display, int height) {
    if (display.width <= 0 || narrower.empty()) {
        return {};
    }
    std::vector<WebImageSource> candidates;
    std::copy_if(
        narrower.begin(), narrower.end(), std::back_inserter(candidates),
        [&](const WebImageSource& copy) { return copy.width > 0 && copy.width < display.width; });
    candidates.push_back(display);
    return widthSources(candidates, shotSizes(display.width, height));
}

} // namespace vistrel
