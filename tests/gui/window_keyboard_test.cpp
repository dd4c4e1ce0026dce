// The window by keyboard alone: the pickers, Tab through the tiles and titles, access keys.

#include "pickers/background_picker.h"
#include "pickers/dialog_place.h"
#include "pickers/file_list.h"
#include "pickers/folder_list.h"
#include "pickers/hyperlink_picker.h"
#include "shell/focus_ring.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <mutex>
#include <sstream>

namespace vistrel {

using test::fs::path;

// Checks that the window can be used without a mouse. The pickers must answer Space, Enter and
// type-to-find, and Tab must reach the tiles and title labels with the focus ring around each
// control it reaches. Alt access keys must press buttons, toggle options, move the focus to lists
// and start a run. Another test checks that no two direct controls of the window share an access
// key, and that the web-ready dialog has keys of its own. activate makes the main window the
// active one and waits for it before any Tab or Alt key is sent.
class WindowKeyboardTest : public test::WindowFixture {
    Q_OBJECT

    void activate() {
        // The keys below are sent to the main window, so each test waits until it is actually the
        // active window first.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

private slots:
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    void pickersAnswerTheKeyboard() {
        // Hyperlink picker: the highlighted file, chosen with Space or with Enter (which
        // also presses Done), counts like a click.
        HyperlinkPicker* picker = m_window->hyperlinkPicker();
        // The fixture's three sample pictures are listed in the picker.
        picker->prepare(app("sample images"));
        FileList* files = picker->fileList();
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            // Shown without its modal loop: a hidden dialog has no default button.
            picker->show();
            picker->beginShowing();
            QSignalSpy accepted(picker, &QDialog::accepted);
            // Row 0 and then Down make the second file, sample2.jpg, the current one.
            files->setCurrentRow(0);
            QTest::keyClick(files, Qt::Key_Down);
            QTest::keyClick(files, key);
            // Space chooses the file without accepting the dialog, so Done is clicked to give the
            // single accepted signal.
            if (key == Qt::Key_Space) {
                QCOMPARE(accepted.count(), 0);
                picker->findChild<QPushButton*>(controls::kLinkPickerDone)->click();
            }
            // Enter both chooses the file and accepts the dialog.
            QCOMPARE(accepted.count(), 1);
            QCOMPARE(QString::fromStdString(picker->result().clickedFile),
                     app("sample images/sample2.jpg"));
        }

        // Folder lists: typing jumps to a name, Enter opens it (without pressing Done).
        test::fs::create_directories(m_dir->path() / "app" / "sample images" / "alpha");
        test::fs::create_directories(m_dir->path() / "app" / "sample images" / "zebra");
        FolderList* folders = picker->folderList();
        // The list is refreshed so that the two new folders appear in it.
        folders->refresh();
        picker->beginShowing();
        QSignalSpy accepted(picker, &QDialog::accepted);
        // Typing "ze" jumps to the first entry that begins with those letters.
        QTest::keyClicks(folders, "ze");
        QCOMPARE(folders->currentItem()->text(), QString("zebra"));
        // Enter opens the folder in the list and leaves the dialog unaccepted.
        QTest::keyClick(folders, Qt::Key_Return);
        QCOMPARE(folders->folder(), app("sample images/zebra"));
        QCOMPARE(accepted.count(), 0);

        auto* source = child<FolderList>(controls::kSourceFolderList);
        source->refresh();
        QTest::keyClicks(source, "al");
        // On the window's own source list the keypad Enter opens the folder too, and the source
        // setting follows it.
        QTest::keyClick(source, Qt::Key_Enter);
        QCOMPARE(m_settings->sourceFolder(), m_dir->str("app/sample images/alpha"));
    }

    void tabReachesTilesAndTitlesWithAFocusFrame() {
        activate();
        child<QWidget>(controls::kSourceDrive)->setFocus();
        QStringList reached;
        // Sixty Tab presses, enough to reach the controls named below; the loop may wrap past the
        // start.
        for (int i = 0; i < 60; ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            reached << focused->objectName();
            // The frame shows around every control the focus reaches.
            QCOMPARE(m_window->focusRing()->target(), focused);
            const QRect frame = m_window->focusRing()->geometry();
            // The ring must take in the focused control enlarged by 2 pixels on every side.
            QVERIFY(frame.contains(focused->geometry().adjusted(-2, -2, 2, 2)));
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // These include tiles and labels that are reached only because they take Tab focus.
        for (const char* name :
             {controls::kSatinTile, controls::kMarbleTile, controls::kPlantTile,
              controls::kBlueClothTile, controls::kSourceFolderLabel, controls::kPageTitleLabel,
              controls::kBackgroundLabel, controls::kScaleSliderLabel, controls::kGenerate}) {
            QVERIFY2(reached.contains(name), name);
        }
        // Space on a tile chooses it; Enter on a title shows its help.
        child<QWidget>(controls::kPlantTile)->setFocus();
        QTest::keyClick(child<QWidget>(controls::kPlantTile), Qt::Key_Space);
        // Space on the plant tile sets its picture as the background.
        QCOMPARE(m_settings->background(), m_dir->str("app/natfl004.jpg"));
        child<QWidget>(controls::kPageTitleLabel)->setFocus();
        QTest::keyClick(child<QWidget>(controls::kPageTitleLabel), Qt::Key_Return);
        // Return on the title label opens the help page title.html.
        QCOMPARE(helpName(), QString("title.html"));
    }

    void accessKeysPressTheButtonsAndOptions() {
        activate();
        // An access key clicks a moment later, as a shown press.
        QTest::keyClick(m_window.get(), Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(m_settings->keepNames() == Choice::On);
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(m_settings->pictureKind() == ImageKind::Gif);
        QTest::keyClick(m_window.get(), Qt::Key_J, Qt::AltModifier);
        QTRY_VERIFY(m_settings->pictureKind() == ImageKind::Jpg);
        // Alt+F toggles the caption source, first to Metadata and then back to FileName.
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(m_settings->captionSource() == CaptionSource::Metadata);
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(m_settings->captionSource() == CaptionSource::FileName);
        // The lists' labels take the focus to them.
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString(controls::kMoreKinds));
        QTest::keyClick(m_window.get(), Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString(controls::kOrder));
        // Alt+G starts a run; the test waits up to 20 s for the program end, which opens test0.htm
        // from testweb.
        QTest::keyClick(m_window.get(), Qt::Key_G, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(m_ended, 1, 20000);
        QVERIFY(!m_window->isRunning());
        QCOMPARE(m_opened, app("testweb/test0.htm"));
    }

    void everyAccessKeyIsOnesAndTheOriginalsHaveTheirs() {
        // No two controls of the window share a key (its dialogs have keys of their own).
        QStringList keys;
        // Only direct children are scanned, so keys inside the window's dialogs are not counted
        // here.
        for (QWidget* widget :
             m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const auto* label = qobject_cast<QLabel*>(widget);
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            const QString text = label != nullptr    ? label->text()
                                 : button != nullptr ? button->text()
                                                     : QString();
            const qsizetype at = text.indexOf('&');
            // The first '&' not followed by another '&' marks the key: "&Keep" gives K, while "A
            // && B" gives none because "&&" is a literal ampersand.
            if (at >= 0 && at + 1 < text.size() && text[at + 1] != '&') {
                keys << text.mid(at + 1, 1).toUpper();
            }
        }
        // The set is as large as the list only when no key repeats.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());

        activate();
        // Alt+W turns web-ready on, which the originals option below needs.
        QTest::keyClick(m_window.get(), Qt::Key_W, Qt::AltModifier);
        QTRY_VERIFY(m_settings->webReady());
        // The originals' key works in the web-ready settings, which have a key of their own.
        QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::AltModifier);
        auto* settings = m_window->findChild<QDialog*>(controls::kWebReadyDialog);
        QTRY_VERIFY(settings->isVisible());
        // The settings dialog must itself be active before its own access keys act.
        QApplication::setActiveWindow(settings);
        QVERIFY(QTest::qWaitForWindowActive(settings));
        QTest::keyClick(settings, Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(settings->findChild<QCheckBox*>(controls::kPublishOriginals)->isChecked());
        // Return accepts the dialog, and only then does the setting store the ticked option.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(m_settings->publishOriginals());
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::WindowKeyboardTest)
#include "window_keyboard_test.moc"
