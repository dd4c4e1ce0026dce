#pragma once

#include "render/web/web_page_style.h"
#include "render/web/web_template.h"

#include <string>
#include <vector>

namespace vistrel {

// Which file of a picture a browser loads: the srcset and sizes of the pages' <img>
// elements, so that a phone takes the narrow copy that fills its screen and a large screen
// the wide one.

// One file of a picture and its own width in pixels; the file relative to the page's
// folder, raw bytes, encoded by the writers.
struct WebImageSource {
    std::string file;
    int width = 0;
};

// The srcset and sizes values of an <img>, encoded; an empty one is left out.
struct WebSources {
    std::string srcset;
    std::string sizes;
};

// The srcset and sizes parts of a template.
void putSources(TemplateValues& values, const WebSources& sources);
// The width and height parts of a template: both, or neither where one is unknown (0).
void putSize(TemplateValues& values, int width, int height);

// The page measures, in CSS pixels, that the sizes below are computed from; the style sheet
// (webPageStyle) lays the pages out with them.
inline constexpr int kWebBodyPadding = 8;
inline constexpr int kWebGridGap = 12;
inline constexpr int kWebCellPadding = 8;
inline constexpr int kWebPhoneWidth = 600;
// Thumbnails in rows: a phone's rows are at most this high, so that two or three landscape
// pictures share one; a row stretched to the page's width draws its pictures at most this
// many times their row's height (the style sheet holds them to it).
inline constexpr int kWebPhoneRowHeight = 110;
inline constexpr double kWebRowStretch = 1.6;
// A picture's own page shows its display copy at most this much of the screen's height (the
// style sheet leaves room for the header and caption, so it is less: a browser told this
// much loads a copy at least as sharp).
inline constexpr int kWebShotHeightPercent = 85;

// The sources of a thumbnail shown shownWidth wide in a cell of grid: both thumbnails by
// their widths, so that a browser takes the 1x one wherever it is enough. With a width
// unknown (0) the thumbnails go by density ("1x, 2x") and without sizes; without a 2x
// thumbnail there is nothing to choose and nothing is written.
WebSources thumbnailSources(const WebImageSource& thumb, const WebImageSource& thumb2x,
                            int shownWidth, const WebGrid& grid);

// The sources of a thumbnail of width x height in rows of grid: its files (thumbnails and
// display copies) by their widths, and sizes as wide as a stretched row can draw it on a
// phone and on a wide screen, so that no screen at any density draws it wider than the file
// it loads while a wider one is published.
WebSources rowThumbnailSources(const std::vector<WebImageSource>& files, int width, int height,
                               const WebGrid& grid);

// The sizes value of an album's cover on its card: cards fill the columns of a grid whose
// columns are at least kWebCardWidth wide, two to a phone's screen and on a wide screen at
// most twice that (a third would fit otherwise).
inline constexpr int kWebCardWidth = 220;
std::string webCardSizes();

// The sizes value of a picture shown shownWidth wide in a cell of grid: as wide as the
// cell leaves it on a narrow screen, else its own width.
std::string gridSizes(const WebGrid& grid, int shownWidth);

// The sources of a picture's own page: its display copy (width x height) and the narrower
// copies of it; empty when there are none.
WebSources displaySources(const std::vector<WebImageSource>& narrower,
                          const WebImageSource& display, int height);

// The sizes value of a display copy of width x height on its own page: the screen's width,
// or the share of its height that the page gives it, or its own width, whichever is least.
std::string shotSizes(int width, int height);

} // namespace vistrel
