#include "shell/reading_order.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace vistrel {

namespace {

bool reachedByTab(const QWidget& control) {
    return !control.isWindow() && control.isVisible() && control.isEnabled() &&
           (control.focusPolicy() & Qt::TabFocus) != 0;
}

// The window's own control that holds widget (a list's viewport belongs to its list).
QWidget* controlHolding(QWidget& window, QWidget* widget) {
    while (widget != nullptr && widget->parentWidget() != &window) {
        widget = widget->parentWidget();
    }
    return widget;
}

} // namespace

QList<QWidget*> inReadingOrder(QList<QWidget*> controls, int sameRow) {
    std::stable_sort(controls.begin(), controls.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    struct Place {
        int row;
        int left;
        QWidget* control;
    };
    std::vector<Place> places;
    int row = 0;
    int rowTop = controls.isEmpty() ? 0 : controls.front()->y();
    for (QWidget* control : controls) {
        if (control->y() >= rowTop + sameRow) {
            ++row;
            rowTop = control->y();
        }
        places.push_back({row, control->x(), control});
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.row != b.row ? a.row < b.row : a.left < b.left;
    });
    QList<QWidget*> ordered;
    for (const Place& place : places) {
        ordered << place.control;
    }
    return ordered;
}

bool focusNextInReadingOrder(QWidget& window, bool forward) {
    // Qt's own focus chain would do, but moving a list (which brings its scroll bars along)
    // in it leaves the chain out of order; the places are the order.
    QList<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (reachedByTab(*child)) {
            controls << child;
        }
    }
    if (controls.isEmpty()) {
        return false;
    }
    const QList<QWidget*> ordered = inReadingOrder(controls, window.fontMetrics().height() / 2);
    const qsizetype at = ordered.indexOf(controlHolding(window, QApplication::focusWidget()));
    const qsizetype count = ordered.size();
    qsizetype next = 0;
    if (at < 0) {
        next = forward ? 0 : count - 1;
    } else {
        next = (at + (forward ? 1 : count - 1)) % count;
    }
    ordered[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace vistrel
