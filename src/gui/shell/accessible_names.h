#pragma once

#include <QString>
#include <initializer_list>

class QWidget;

namespace vistrel {

// What a screen reader says for one control: its name (what it is) and, where the control
// itself does not say it, a description (what it does). Found by the control's object name.
struct AccessibleText {
    const char* objectName;
    const char* name;
    const char* description = nullptr;
};

// Gives the controls of root that the table names their accessible names and descriptions.
void nameForScreenReaders(QWidget& root, std::initializer_list<AccessibleText> table);

// The main window's controls, the band at its foot included.
void nameMainWindowForScreenReaders(QWidget& window);

// Names a control by a label that is its buddy but not shown, for a control that has no
// caption on screen. A screen reader on this desktop names combo boxes only by their labels.
void labelForScreenReaders(QWidget* control, const QString& name);

// Tells a screen reader that the text of a live line (the run's progress) has changed; the
// line is announced as a whole through its accessible name.
void announceChange(QWidget* line, const QString& whole);

} // namespace vistrel
