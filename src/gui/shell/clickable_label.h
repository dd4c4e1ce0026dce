#pragma once

#include <QLabel>

namespace vistrel {

// A title that answers a click, as the window's setting titles do with their help pages.
// Once something listens to its clicks it is reached by Tab too, Space or Enter counts as
// a click, and a screen reader hears it as a button.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

    // True once something listens to its clicks.
    bool isClickable() const { return focusPolicy() != Qt::NoFocus; }
    // What a click, a key or an assistive tool's press does.
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
};

} // namespace vistrel
