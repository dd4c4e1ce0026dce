/*
 * Works out where a dialog opens and moves it there. placeDialog gathers three rectangles in
 * global coordinates: the window frame, the preview's rectangle while it is visible, and the
 * screen's available area. The three-argument dialogPosition centres the dialog vertically and
 * places it horizontally, beside the preview when there is one. The four-argument form then clamps
 * that point onto the screen.
 */
#include "pickers/dialog_place.h"

#include "shell/control_names.h"

#include <QDialog>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vistrel {

QPoint dialogPosition(QSize dialog, const QRect& window, const QRect& avoid, const QRect& screen) {
    const QPoint wanted = dialogPosition(dialog, window, avoid);
    // No known screen means no clamp.
    if (screen.isEmpty()) {
        return wanted;
    }
    // Wholly on the screen, as near its place over the window as the screen allows.
    const int x = std::clamp(wanted.x(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - dialog.width()));
    const int y = std::clamp(wanted.y(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - dialog.height()));
    return {x, y};
}

QPoint dialogPosition(QSize dialog, const QRect& window, const QRect& avoid) {
    const int top = window.top() + (window.height() - dialog.height()) / 2;
    if (avoid.isEmpty() || !avoid.intersects(window)) {
        return {window.left() + (window.width() - dialog.width()) / 2, top};
    }
    // Ties go to the right. For example, with a window spanning 0..999, avoid spanning 200..399
    // and a dialog 300 wide: rightRoom is 600, the centre is 700, and x is 550.
    const int rightRoom = window.right() - avoid.right();
    const int leftRoom = avoid.left() - window.left();
    if (rightRoom >= leftRoom) {
        const int centre = avoid.right() + 1 + rightRoom / 2;
        // The max keeps the dialog's left edge clear of avoid even when the room is narrower than
        // the dialog.
        return {std::max(centre - dialog.width() / 2, avoid.right() + 1), top};
    }
    const int centre = window.left() + leftRoom / 2;
    // The min keeps the dialog's right edge left of avoid, even if that pushes it off the window.
    return {std::min(centre - dialog.width() / 2, avoid.left() - dialog.width()), top};
}

void placeDialog(QDialog& dialog, QWidget* parent) {
    if (parent == nullptr) {
        return;
    }
    QWidget* window = parent->window();
    QRect avoid;
    if (const QWidget* preview = window->findChild<QWidget*>(controls::kPreview);
        preview != nullptr && preview->isVisible()) {
        avoid = QRect(preview->mapToGlobal(QPoint(0, 0)), preview->size());
    }
    // The dialog is sized before its size is read.
    dialog.adjustSize();
    const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect screen =
        window->screen() != nullptr ? window->screen()->availableGeometry() : QRect();
    dialog.move(dialogPosition(dialog.size(), frame, avoid, screen));
}

} // namespace vistrel
