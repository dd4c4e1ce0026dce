#pragma once

#include <QPointer>
#include <QWidget>

namespace vistrel {

// The frame around the control that has the keyboard focus. The style's own focus marks
// hardly show on the teal ground, and labels draw none: this one is drawn the same for
// every control of a window, white between two dark lines, so that it shows on the ground
// and on white boxes alike.
class FocusRing : public QWidget {
    Q_OBJECT

public:
    // Follows the focus among the controls of window, and lies over them.
    explicit FocusRing(QWidget& window);

    // The control it frames; null while it is hidden.
    QWidget* target() const { return isVisible() ? m_target.data() : nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QWidget& m_window;
    QPointer<QWidget> m_target;
};

} // namespace vistrel
