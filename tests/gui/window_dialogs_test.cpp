// The window's dialogs and pickers: colour, background, hyperlink and About.

#include "access_probe.h"
#include "gui_test_support.h"
#include "pickers/background_picker.h"
#include "pickers/file_list.h"
#include "pickers/folder_list.h"
#include "pickers/hyperlink_picker.h"
#include "run/generation_settings.h"
#include "settings/web_ready_dialog.h"
#include "shell/about_dialog.h"
#include "shell/control_names.h"
#include "shell/main_window.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <memory>

namespace vistrel {

namespace fs = std::filesystem;
using PickerState = BackgroundPanel::PickerState;

// Drives the window's colour button, background tiles and picker, hyperlink picker and About box,
// with dialogs answered from the fixture's scripts. The colour test queues one chosen and one
// cancelled answer and reads back the colours each dialog was offered. The background test steps
// the picker through its Open, Closed and PathWaiting states and checks that a picked path reaches
// the setting only once the modify option is off. The hyperlink test reads the picker's result
// after Done, Skip, Cancel and a frame close. The About test checks that only one box exists and
// that Escape and Return both destroy it.
class WindowDialogsTest : public test::WindowFixture {
    Q_OBJECT


private slots:
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    void colourDialogCancelChangesNothing() {
        // Scripted answers, used one per dialog: the first picks 0x0000FF, the second returns
        // nothing, as a cancelled dialog does.
        m_dialogs->colors = {0x0000FF, std::nullopt};
        click(child<QPushButton>(controls::kTextColor));
        QCOMPARE(m_settings->textColor(), 0x0000FF);
        // The second dialog is cancelled, so the stored colour must stay as the first dialog left
        // it.
        click(child<QPushButton>(controls::kTextColor));
        QCOMPARE(m_settings->textColor(), 0x0000FF);
        // Each dialog is offered the current colour: 0 before any choice, then the colour just
        // picked.
        QCOMPARE(m_dialogs->colorsOffered, (std::vector<std::int32_t>{0, 0x0000FF}));
        // The stored 0x0000FF shows as #ff0000 in the sample's style, so red is read from the low
        // byte of the stored value.
        QVERIFY(child<QLabel>(controls::kSampleText)->styleSheet().contains("#ff0000"));
    }

    void backgroundTilesAndPicker() {
        auto* sample = child<QLabel>(controls::kSample);
        // A tile sets the background to its own file in the app folder; samplePixel reads pixel
        // (1,1), and near allows a difference of up to 7 in each channel.
        click(child<QLabel>(controls::kMarbleTile));
        QCOMPARE(m_settings->background(), m_dir->str("app/marb017.jpg"));
        QVERIFY(near(samplePixel(), QColor(90, 50, 30)));

        // A half-typed path empties the sample, without a message.
        child<QLineEdit>(controls::kBackground)->setText(app("marb0"));
        // Typing goes through the change handler: "marb0" names no file, so the sample is cleared
        // without any message.
        QVERIFY(sample->pixmap().isNull());
        QVERIFY(m_dialogs->messages.empty());

        click(child<QPushButton>(controls::kBackgroundBrowser));
        QCOMPARE(m_window->backgroundPanel().pickerState(), PickerState::Open);
        BackgroundPicker* picker = m_window->backgroundPanel().picker();
        QVERIFY(picker->isVisible());
        // The picker opens on "sample images" under the app folder.
        QCOMPARE(picker->folderList()->folder(), app("sample images"));
        // The box starts with the current background, however it was set.
        QCOMPARE(picker->selectionBox()->text(), app("marb0"));
        // While the picker is open typing changes only the text.
        child<QLineEdit>(controls::kBackground)->setText(app("cloth044.jpg"));
        QVERIFY(sample->pixmap().isNull());
        // Clicking a file only fills the picker's box with folder and name; the setting changes
        // when Done is pressed.
        clickListItem(picker->fileList(), "sample2.jpg");
        QCOMPARE(picker->selectionBox()->text(), app("sample images/sample2.jpg"));
        click(picker->findChild<QPushButton*>(controls::kBackgroundPickerDone));
        QVERIFY(!picker->isVisible());
        QCOMPARE(m_window->backgroundPanel().pickerState(), PickerState::Closed);
        QCOMPARE(m_settings->background(), m_dir->str("app/sample images/sample2.jpg"));
        QVERIFY(!sample->pixmap().isNull());

        // With the modify option on, a picked path waits until the option is off again.
        click(child<QCheckBox>(controls::kModifyExisting));
        click(child<QPushButton>(controls::kBackgroundBrowser));
        QCOMPARE(picker->folderList()->folder(), app("sample images"));
        picker->selectionBox()->setText(app("natfl004.jpg"));
        click(picker->findChild<QPushButton*>(controls::kBackgroundPickerDone));
        // With the option on, Done keeps the picked path in PathWaiting and leaves the background
        // as it was.
        QCOMPARE(m_window->backgroundPanel().pickerState(), PickerState::PathWaiting);
        QCOMPARE(m_settings->background(), m_dir->str("app/sample images/sample2.jpg"));
        // Turning the option off again, then any edit of the background box, applies the waiting
        // path in place of the typed text.
        click(child<QCheckBox>(controls::kModifyExisting));
        child<QLineEdit>(controls::kBackground)->setText("typed over");
        QCOMPARE(m_settings->background(), m_dir->str("app/natfl004.jpg"));
        QCOMPARE(m_window->backgroundPanel().pickerState(), PickerState::Closed);
        // The sample now shows the colours of the picture that was picked.
        QVERIFY(near(samplePixel(), QColor(40, 120, 40)));
    }

    void hyperlinkPickerOutcomes() {
        HyperlinkPicker* picker = m_window->hyperlinkPicker();
        // prepare lists the folder; the fixture's makeWindow writes three sample pictures by
        // default, hence the count of 3.
        picker->prepare(app("sample images"));
        QCOMPARE(picker->fileList()->count(), 3);

        // Each round starts with beginShowing and presses the buttons directly, without a modal
        // loop.
        picker->beginShowing();
        clickListItem(picker->fileList(), "sample1.jpg");
        QCOMPARE(picker->findChild<QLineEdit*>(controls::kLinkPickerName)->text(),
                 QString("sample1.jpg"));
        picker->findChild<QPushButton*>(controls::kLinkPickerDone)->click();
        QCOMPARE(picker->result().button, PickerButton::Done);
        // Done gives the folder joined with the clicked file's name.
        QCOMPARE(QString::fromStdString(picker->result().clickedFile),
                 app("sample images/sample1.jpg"));

        picker->beginShowing();
        picker->findChild<QPushButton*>(controls::kLinkPickerSkip)->click();
        QCOMPARE(picker->result().button, PickerButton::Skip);
        // Skip leaves the clicked file empty.
        QVERIFY(picker->result().clickedFile.empty());

        picker->beginShowing();
        picker->findChild<QPushButton*>(controls::kLinkPickerCancel)->click();
        QCOMPARE(picker->result().button, PickerButton::Cancel);

        // Closing from the frame sets nothing, like Done; the picker keeps its place.
        picker->beginShowing();
        // reject is what a close from the frame calls; the result reads Done, and the folder stays
        // where it was.
        picker->reject();
        QCOMPARE(picker->result().button, PickerButton::Done);
        QCOMPARE(picker->folderList()->folder(), app("sample images"));
        // The join adds no second slash at the root: "/" and "a.htm" give "/a.htm", while "/pics"
        // gives "/pics/a.htm".
        QCOMPARE(joinFolderAndName("/", "a.htm"), QString("/a.htm"));
        QCOMPARE(joinFolderAndName("/pics", "a.htm"), QString("/pics/a.htm"));
    }

    void aboutBoxOpensOnce() {
        click(child<QPushButton>(controls::kAbout));
        click(child<QPushButton>(controls::kAbout));
        // A second click while the box is open does not make a second dialog.
        QCOMPARE(m_window->findChildren<AboutDialog*>().size(), 1);
        AboutDialog* about = m_window->aboutDialog();
        QCOMPARE(about->windowTitle(), QString("About Vistrel"));
        QCOMPARE(about->findChild<QLabel*>(controls::kAboutVersion)->text(),
                 QString("Version 1.0.0"));
        QVERIFY(about->findChild<QLabel*>(controls::kAboutDescription)
                    ->text()
                    .startsWith("Vistrel creates web pages from any directory containing WEB "
                                "friendly images.  The pages"));
        // The closed box is removed by deferred deletion, so the pending DeferredDelete events are
        // delivered before checking that the window's pointer is null.
        QTest::keyClick(about, Qt::Key_Escape);
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_window->aboutDialog() == nullptr);
        click(child<QPushButton>(controls::kAbout));
        QVERIFY(m_window->aboutDialog() != nullptr);
        // Return closes the box as well, and again it is gone once the deferred deletions run.
        QTest::keyClick(m_window->aboutDialog(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_window->aboutDialog() == nullptr);
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::WindowDialogsTest)
#include "window_dialogs_test.moc"
