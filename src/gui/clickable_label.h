#pragma once

#include <QLabel>

namespace vistrel {

// A title that answers a click, as the window's setting titles do with their help pages.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace vistrel
