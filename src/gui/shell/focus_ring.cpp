/*
 * Keeps one frame widget over whichever control of the window holds the focus. Focus changes
 * retarget it, an event filter on the target moves it along with the control, and paintEvent draws
 * three nested rectangles that fill the margin.
 */
#include "shell/focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace vistrel {

namespace {

// How far the frame lies outside the control, and its thickness.
constexpr int kMargin = 3;

} // namespace

FocusRing::FocusRing(QWidget& window) : QWidget(&window), m_window(window) {
    setObjectName("focusRing");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* focused) { follow(focused); });
}

void FocusRing::follow(QWidget* focused) {
    // The old target loses the filter first, so a control that lost the focus no longer moves the
    // ring. m_target is a QPointer, so it is null if that control was deleted.
    if (m_target != nullptr) {
        m_target->removeEventFilter(this);
    }
    m_target = nullptr;
    // Focus on the window itself, or on a widget in another window such as a dialog, hides the
    // ring.
    if (focused == nullptr || focused == &m_window || !m_window.isAncestorOf(focused)) {
        hide();
        return;
    }
    m_target = focused;
    m_target->installEventFilter(this);
    place();
}

void FocusRing::place() {
    if (m_target == nullptr || !m_target->isVisible()) {
        hide();
        return;
    }
    const QPoint topLeft = m_target->mapTo(&m_window, QPoint(0, 0));
    // Example: a control at (40, 60) in window coordinates, 100 by 24 pixels, gives a ring at (37,
    // 57), 106 by 30. This leaves 3 pixels for the three 1-pixel rectangles.
    setGeometry(QRect(topLeft, m_target->size()).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    show();
    // raise keeps the ring above its sibling controls, so controls made after it do not cover it.
    raise();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QColor(20, 20, 20));
    painter.drawRect(outer);
    painter.drawRect(outer.adjusted(2, 2, -2, -2));
    painter.setPen(Qt::white);
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
}

} // namespace vistrel
