/*
 * Makes a QLabel emit clicked on a left press or on Space, Return or Enter, and gives it keyboard
 * focus only once something connects to clicked.
 */
#include "clickable_label.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>

namespace vistrel {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
    }
    // The press is passed on to QLabel as well; the keys below are not.
    QLabel::mousePressEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void ClickableLabel::connectNotify(const QMetaMethod& signal) {
    // A label that does nothing on a click stays out of the Tab order.
    if (signal == QMetaMethod::fromSignal(&ClickableLabel::clicked)) {
        setFocusPolicy(Qt::StrongFocus);
    }
    QLabel::connectNotify(signal);
}

} // namespace vistrel
