#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QWidget;

namespace vistrel {

// Where a dialog of this size opens: centred over window, or, when avoid (a part of the
// window the dialog asks about, such as the run's preview) is not empty, centred over the
// wider part of the window beside it and never over it. All in screen coordinates.
QPoint dialogPosition(QSize dialog, const QRect& window, const QRect& avoid);

// The same, then moved as little as needed to lie wholly on screen (available geometry).
QPoint dialogPosition(QSize dialog, const QRect& window, const QRect& avoid, const QRect& screen);

// Moves dialog to its place over parent's window, beside the run's preview while it shows.
void placeDialog(QDialog& dialog, QWidget* parent);

} // namespace vistrel
