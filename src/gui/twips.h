#pragma once

#include <QRect>

namespace vistrel {

// Window layouts are given in twips: 1440 an inch, 15 a pixel at 96 dots an inch. Qt's
// own high-DPI scaling takes it from there.
constexpr int twipsToPixels(int twips) {
    return (twips + 7) / 15;
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// Names a control (help pages and tests find it by its name) and puts it at its place.
template <typename W> W* place(W* widget, const char* name, const QRect& rect) {
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}

} // namespace vistrel
