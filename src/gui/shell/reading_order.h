#pragma once

#include <QList>

class QWidget;

namespace vistrel {

// The controls as a reader takes them in: rows from the top, and within a row from the
// left. Controls whose tops lie less than sameRow pixels below a row's first top share
// that row, so that a caption a few pixels lower than its neighbour is still beside it.
QList<QWidget*> inReadingOrder(QList<QWidget*> controls, int sameRow);

// Tab and Shift+Tab in the window: moves the focus from the control of the window that has
// it to the next (or previous) one in reading order that Tab reaches, rows half a line of
// the window's text apart, round from the last to the first. Reckoned at each press, so that
// controls shown, hidden or moved since keep their place. False when no control takes it.
bool focusNextInReadingOrder(QWidget& window, bool forward);

} // namespace vistrel
