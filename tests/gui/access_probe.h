#pragma once

#include <QStringList>

class QWidget;

namespace vistrel::test {

// What a screen reader would stumble on in a window, read from its accessibility tree:
// a control reached by Tab without a name, two such controls of one name, and a thing
// that acts on a click (or takes the focus) yet is announced as plain text or a picture.
QStringList accessProblems(QWidget& window);

} // namespace vistrel::test
