// The web-ready choice and its settings as the window shows them, follows the model and reopens
// them with a project; clips wait for web-ready.

#include "gui_test_support.h"
#include "pickers/file_list.h"
#include "pickers/folder_list.h"
#include "run/generation_settings.h"
#include "settings/web_ready_dialog.h"
#include "shell/control_names.h"
#include "shell/main_window.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBrowser>
#include <memory>

namespace vistrel {

namespace fs = std::filesystem;

class WindowWebReadyTest : public test::WindowFixture {
    Q_OBJECT

private slots:
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    void webReadyControlFollowsTheModelAndTheProject() {
        auto* box = child<QCheckBox>(controls::kWebReady);
        QVERIFY(!box->isChecked());
        // Clicking the box writes to the model, and the help page switches to webready.html.
        click(box);
        QVERIFY(m_settings->webReady());
        QCOMPARE(helpName(), QString("webready.html"));
        // The link also runs the other way: a change made in the model unchecks the box.
        m_settings->setWebReady(false);
        QVERIFY(!box->isChecked());

        // A reopened project brings its own choice back.
        reopenProjectWithOptions("web", "web-ready=yes\ndisplay-size=900\n");
        QVERIFY(box->isChecked());
        QCOMPARE(m_settings->displaySize(), 900);
    }

    void webReadySettingsShowTheModelWriteOnOkAndFollowTheProject() {
        auto* button = child<QPushButton>(controls::kWebReadySettings);
        auto* webReady = child<QCheckBox>(controls::kWebReady);
        auto* dialog = child<WebReadyDialog>(controls::kWebReadyDialog);
        auto* originals = child<QCheckBox>(controls::kPublishOriginals);
        auto* keepLocation = child<QCheckBox>(controls::kKeepLocation);
        auto* size = child<QComboBox>(controls::kDisplaySize);
        // Only web-ready galleries have these choices.
        QVERIFY(!button->isEnabled());
        QVERIFY(originals->toolTip().contains("place they were taken"));
        QVERIFY(originals->toolTip().contains("serial numbers"));
        // Four display sizes are offered. Index 0 is 1024 and index 3 is 2560, as the cases below
        // show.
        QCOMPARE(size->count(), 4);
        click(webReady);
        QVERIFY(button->isEnabled());

        struct Case {
            int sizeIndex;
            bool originals;
            bool keepLocation;
            bool ok;
            int expectedSize;
            bool expectedOriginals;
            bool expectedKeepLocation;
        };
        // In the second case keep-location is checked, but with originals off the model stores
        // false for it. In the third case the dialog is cancelled, so the second case's values
        // remain.
        const Case cases[] = {
            {0, true, true, true, 1024, true, true},
            {3, false, true, true, 2560, false, false},  // no originals, no place kept
            {2, true, false, false, 2560, false, false}, // Cancel changes nothing
        };
        for (const Case& c : cases) {
            click(button);
            QVERIFY(dialog->isVisible());
            QCOMPARE(helpName(), QString("webready.html"));
            // On each opening the dialog shows the model's size, compared by item data, and the
            // model's originals choice.
            QCOMPARE(size->currentData().toInt(), m_settings->displaySize());
            QCOMPARE(originals->isChecked(), m_settings->publishOriginals());
            size->setCurrentIndex(c.sizeIndex);
            originals->setChecked(c.originals);
            keepLocation->setChecked(c.keepLocation);
            // Keep-location can be changed only while originals is checked.
            QCOMPARE(keepLocation->isEnabled(), c.originals);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            box->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            QVERIFY(!dialog->isVisible());
            QCOMPARE(m_settings->displaySize(), c.expectedSize);
            QCOMPARE(m_settings->publishOriginals(), c.expectedOriginals);
            QCOMPARE(m_settings->keepLocation(), c.expectedKeepLocation);
        }

        // A reopened project brings its own choices back into the dialog.
        for (const bool withOriginals : {false, true}) {
            // Each reopened project sets the display size to 2048 and switches originals off or
            // on, and the dialog must show both.
            reopenProjectWithOptions(withOriginals ? "with" : "without",
                                     std::string("web-ready=yes\ndisplay-size=2048\noriginals=") +
                                         (withOriginals ? "yes" : "no") + "\n");
            click(button);
            QCOMPARE(size->currentData().toInt(), 2048);
            QCOMPARE(originals->isChecked(), withOriginals);
            dialog->reject();
            click(child<QCheckBox>(controls::kModifyExisting));
        }
    }

    void videoClipsWaitForWebReadyAndFollowTheModel() {
        auto* box = child<QCheckBox>(controls::kVideos);
        m_settings->setWebReady(false);
        // The video box stays disabled, with a tooltip saying why, until the gallery is web-ready.
        QVERIFY(!box->isEnabled());
        QVERIFY(box->toolTip().contains("only with web-ready"));
        m_settings->setWebReady(true);
        QVERIFY(box->isEnabled());
        click(box);
        QVERIFY(m_settings->videos());
        // A change in the model unchecks the box as well.
        m_settings->setVideos(false);
        QVERIFY(!box->isChecked());
        m_settings->setWebReady(false);
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::WindowWebReadyTest)
#include "window_web_ready_test.moc"
