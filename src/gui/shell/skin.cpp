/*
 * Keeps the program's teal look in one place. It has a palette change that turns a widget's window
 * text yellow and a painter routine for the ground of a whole window. It also has style-sheet
 * strings that widgets apply to themselves. None of these depend on each other, so a widget uses
 * whichever it needs.
 */
#include "shell/skin.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QWidget>

namespace vistrel::skin {

// Copies the palette, changes only WindowText and sets it back, so every other role keeps its
// colour, the box the style draws included.
void useOptionColors(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 0));
    widget->setPalette(palette);
}

void paintBackground(QPainter& painter, const QRect& rect) {
    // Deep enough that the yellow and white text of 10 and 11 pixels reads at 4.5 : 1 or
    // better everywhere, the light corner included.
    QLinearGradient ground(rect.topLeft(), rect.bottomRight());
    ground.setColorAt(0.0, QColor(0, 108, 108));
    ground.setColorAt(0.55, QColor(0, 96, 96));
    ground.setColorAt(1.0, QColor(0, 80, 88));
    painter.fillRect(rect, ground);
    // A faint diagonal weave keeps the large areas from looking flat.
    painter.setPen(QColor(255, 255, 255, 10));
    // Lines start a full height left of the rect because each diagonal runs right by its height as
    // it goes down. With a height of 100, the first line runs from (-100, 0) to (0, 100), so the
    // lower left corner is covered too. An alpha of 10 of 255 keeps the weave faint.
    for (int x = -rect.height(); x < rect.width(); x += 6) {
        painter.drawLine(x, 0, x + rect.height(), rect.height());
    }
}

// The transparent background lets the ground painted by paintBackground show behind the text.
const char* const kOptionText = "color: rgb(255, 255, 0); background: transparent;";
const char* const kTitleText = "color: white; font-weight: bold; background: transparent;";
const char* const kSkinnedButton =
    "QPushButton { color: rgb(255, 255, 0); font-weight: bold;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #137070, stop:1 #004a50);"
    " border: 1px solid #003c40; border-radius: 7px; padding: 2px; }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #1a7a7a, stop:1 #00555c); }"
    "QPushButton:pressed { background: #004f55; }";
// A 15-pixel radius makes the button a circle when it is 30 pixels across, and pressing it swaps
// the dark border for a yellow one.
const char* const kSphereButton =
    "QPushButton { border: 1px solid #333; border-radius: 15px;"
    " background: qradialgradient(cx:0.35, cy:0.35, radius:0.8, fx:0.3, fy:0.3,"
    " stop:0 white, stop:0.25 #ffe95c, stop:0.6 #e0455a, stop:1 #3b2a8c); }"
    "QPushButton:pressed { border: 2px solid #ffff00; }";

} // namespace vistrel::skin
