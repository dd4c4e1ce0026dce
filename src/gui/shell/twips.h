#pragma once

#include <QRect>
#include <cmath>

namespace vistrel {

// Window layouts are given in twips: 1440 an inch, 15 a pixel at 96 dots an inch, for text
// of 11 pixels. The whole layout grows with the user's font by this factor (set once, from
// the desktop's font, before any window is made), so that bigger text still fits; Qt's own
// high-DPI scaling takes it from there.
inline double g_layoutScale = 1.0;

inline void setLayoutScale(double scale) {
    g_layoutScale = scale;
}

inline int twipsToPixels(int twips) {
    return static_cast<int>(std::lround(twips * g_layoutScale / 15.0));
}

// A size in pixels of the layout's own text of 11 pixels, grown as the layout grows.
inline int layoutPixels(int pixels) {
    return static_cast<int>(std::lround(pixels * g_layoutScale));
}

inline QRect twipsRect(int left, int top, int width, int height) {
    // Edges, not sizes, are rounded, so that neighbours meet as they do in twips.
    const int x = twipsToPixels(left);
    const int y = twipsToPixels(top);
    return {x, y, twipsToPixels(left + width) - x, twipsToPixels(top + height) - y};
}

// Names a control (help pages and tests find it by its name) and puts it at its place.
template <typename W> W* place(W* widget, const char* name, const QRect& rect) {
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}

} // namespace vistrel
