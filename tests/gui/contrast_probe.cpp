/*
 * Measures text contrast from two screenshots of each visible label or button: one with its text
 * and one with the text briefly cleared, so the pixels that differ are the text and the second
 * image is what lies behind it. relativeLuminance feeds contrast, which lowContrastTexts applies
 * per pixel, first to find the ink colour and then to find the weakest ratio of that ink against
 * the background under the text.
 */
#include "contrast_probe.h"

#include "shell/control_names.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace vistrel::test {

double relativeLuminance(const QColor& color) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        // Linearises one sRGB channel: small values scale linearly, the rest follow the 2.4 power
        // curve, so 0 gives 0 and 255 gives 1.0.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Brighter over darker, each plus 0.05, so the order of the arguments does not matter; white
    // and black give 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList lowContrastTexts(QWidget& root) {
    QStringList low;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if ((label == nullptr && button == nullptr) || !widget->isVisible() ||
            widget->objectName() == controls::kSampleText) {
            continue;
        }
        const QString text = label != nullptr ? label->text() : button->text();
        if (text.trimmed().isEmpty()) {
            continue;
        }
        const QRect place(widget->mapTo(&root, QPoint(0, 0)), widget->size());
        const QImage with = root.grab(place).toImage();
        // The text is cleared only for the second grab and set back at once, so the widget ends
        // with the text it started with.
        label != nullptr ? label->setText(QString()) : button->setText(QString());
        const QImage without = root.grab(place).toImage();
        label != nullptr ? label->setText(text) : button->setText(text);

        QColor ink;
        // Starts below any ratio, which is never less than 1, so the first pixel always sets ink.
        double inkDistance = -1.0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                const double d = contrast(with.pixelColor(x, y), without.pixelColor(x, y));
                if (d > inkDistance) {
                    inkDistance = d;
                    ink = with.pixelColor(x, y);
                }
            }
        }
        // When no pixel differs between the two grabs, worst stays 100 and the widget is not
        // reported.
        double worst = 100.0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    worst = std::min(worst, contrast(ink, without.pixelColor(x, y)));
                }
            }
        }
        if (worst < 4.5) {
            low << QString("%1 \"%2\": %3 : 1")
                       .arg(widget->objectName(), text)
                       .arg(worst, 0, 'f', 2);
        }
    }
    return low;
}

} // namespace vistrel::test
