// The window as a screen reader hears it: every control reached by Tab has a name of its
// own, and what acts on a click is announced as a button.

#include "access_probe.h"
#include "pickers/hyperlink_picker.h"
#include "shell/clickable_label.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>

namespace vistrel {

// Checks the main window through Qt's accessibility interfaces, as a screen reader would see it.
class WindowAccessTest : public test::WindowFixture {
    Q_OBJECT

private slots:
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    // accessProblems is called again only to print its list when the first check fails.
    void everyControlHasANameOfItsOwn() {
        QVERIFY2(test::accessProblems(*m_window).isEmpty(),
                 qPrintable(test::accessProblems(*m_window).join("\n")));
        // The hyperlink picker is a separate window, shown and then probed on its own.
        QWidget* picker = m_window->hyperlinkPicker();
        picker->show();
        QVERIFY2(test::accessProblems(*picker).isEmpty(),
                 qPrintable(test::accessProblems(*picker).join("\n")));
    }

    // Each source control and its destination twin must have names that begin differently, with
    // "Source" and "Destination".
    void sidesAreToldApart() {
        struct Case {
            const char* source;
            const char* destination;
        };
        const Case cases[] = {
            {controls::kSourceDrive, controls::kDestinationDrive},
            {controls::kSourceFolderList, controls::kDestinationFolderList},
            {controls::kSourceFolder, controls::kDestinationFolder},
        };
        for (const Case& c : cases) {
            // The name heard is the one from the label set as the control's buddy, or the
            // control's own name when it has no label.
            const auto name = [this](const char* object) {
                QAccessibleInterface* control =
                    QAccessible::queryAccessibleInterface(child<QWidget>(object));
                const auto labels = control->relations(QAccessible::Label);
                return labels.isEmpty() ? control->text(QAccessible::Name)
                                        : labels.front().first->text(QAccessible::Name);
            };
            QVERIFY2(name(c.source).startsWith("Source"), c.source);
            QVERIFY2(name(c.destination).startsWith("Destination"), c.destination);
        }
    }

    // Clickable titles and the marble tile must report the Button role and carry a press action
    // that does what a click does.
    void titlesAndTilesAreButtonsThatPress() {
        struct Case {
            const char* name;
            QString helpPage;
        };
        const Case cases[] = {
            {controls::kSourceFolderLabel, "sdir.html"},
            {controls::kPicturesPerPageLabel, "perpage.html"},
            {controls::kBackgroundLabel, "bkgrnd.html"},
        };
        for (const Case& c : cases) {
            QAccessibleInterface* title =
                QAccessible::queryAccessibleInterface(child<ClickableLabel>(c.name));
            QCOMPARE(title->role(), QAccessible::Button);
            QVERIFY(title->actionInterface() != nullptr);
            // Pressing through accessibility must show the same help page as a mouse click.
            title->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(helpName(), c.helpPage);
        }
        QAccessibleInterface* tile =
            QAccessible::queryAccessibleInterface(child<ClickableLabel>(controls::kMarbleTile));
        QCOMPARE(tile->role(), QAccessible::Button);
        tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Pressing the tile makes marb017.jpg in the app folder the background.
        QCOMPARE(m_settings->background(), m_dir->str("app/marb017.jpg"));
        // A title that nothing listens to is read as text.
        QCOMPARE(QAccessible::queryAccessibleInterface(child<QWidget>(controls::kTextColorLabel))
                     ->role(),
                 QAccessible::StaticText);
    }

    // A buddy ties each title to its box, so the box is announced by the title's words.
    void titlesNameTheirBoxes() {
        for (const char* name : {controls::kSourceFolderLabel, controls::kPageTitleLabel,
                                 controls::kDestinationFolderLabel, controls::kBackgroundLabel}) {
            QVERIFY2(child<QLabel>(name)->buddy() != nullptr, name);
        }
    }
};

} // namespace vistrel

// Builds main() around this class; the moc output for its Q_OBJECT follows.
QTEST_MAIN(vistrel::WindowAccessTest)
#include "window_access_test.moc"
