#pragma once

#include <QColor>
#include <QStringList>

class QWidget;

namespace vistrel::test {

// WCAG 2 relative luminance of a colour, and the contrast ratio of two (1 to 21).
double relativeLuminance(const QColor& color);
double contrast(const QColor& a, const QColor& b);

// The visible labels and buttons of root whose text reads below 4.5 : 1 against what lies
// behind it, as "name "text": ratio". Measured from screenshots: the same place with and
// without the text; the pixels that differ are the text, the second screenshot is what
// lies behind, and the text's own colour is where it differs most from that. The sample of
// the user's own text colour is left out.
QStringList lowContrastTexts(QWidget& root);

} // namespace vistrel::test
