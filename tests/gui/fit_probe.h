#pragma once

#include <QStringList>

class QWidget;

namespace vistrel::test {

// The visible labels, options, buttons and group titles under root whose text is not read
// whole: larger than the room its control gives it, reaching past the parent it lies in, or
// under a control drawn over it. Each as "name "text": what it needs, what it has".
QStringList clippedTexts(const QWidget& root);

// The visible lists of fixed entries under root (pictures per page, the picture types, the
// order...) that do not show every entry whole at once, as "name: entry ...". Lists of files,
// folders and drives scroll by nature and are left out.
QStringList hiddenListEntries(const QWidget& root);

} // namespace vistrel::test
