// The window's folders: a destination it cannot write into, one that does not exist yet,
// a new folder, and paths typed into the boxes.

#include "bridge/destination_check.h"
#include "pickers/drive_list.h"
#include "pickers/folder_list.h"
#include "settings/background_panel.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <fstream>

namespace vistrel {

namespace fs = std::filesystem;

// Tests how the window handles folders: destinations that destinationProblem refuses, a missing
// destination made only when the user answers yes, names given to New Folder, and paths typed into
// the folder boxes. The scripted dialogs record each message and question and supply the answers
// and prompt texts. m_ended counts the window's end of program, so a zero shows that the window
// stayed open after a refused run. typeInto types a path one key at a time, as a user would.
class WindowFoldersTest : public test::WindowFixture {
    Q_OBJECT

    void typeInto(const char* name, const QString& text) {
        // Clearing the box and then typing key by key sends every partial path to the change
        // handlers, as real typing does.
        QLineEdit* edit = child<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    void destinationsARunCannotUseAreRefusedAndTheWindowStays() {
        const fs::path file = m_dir->path() / "a file";
        // A plain file to use as a destination case.
        std::ofstream(file) << "x";
        struct Case {
            QString destination;
            QString saying;
        };
        // /proc takes no new file whoever asks, so the case holds for any user.
        const Case cases[] = {
            {"/proc", "cannot be written to"},
            {QString::fromStdString(file.string()), "is a file"},
        };
        // Each case is checked straight from destinationProblem and then through a run: one
        // message, m_ended still 0, Generate still shown and the typed text kept.
        for (const Case& c : cases) {
            QVERIFY2(destinationProblem(c.destination).contains(c.saying),
                     qPrintable(c.destination));
            // Cleared on each pass so that a size of 1 counts only this run's message.
            m_dialogs->messages.clear();
            typeInto(controls::kDestinationFolder, c.destination);
            generate();
            QCOMPARE(m_dialogs->messages.size(), size_t(1));
            QVERIFY2(m_dialogs->messages[0].text.contains(c.saying),
                     qPrintable(m_dialogs->messages[0].text));
            QCOMPARE(m_ended, 0);
            QVERIFY(child<QPushButton>(controls::kGenerate)->isVisible());
            QCOMPARE(child<QLineEdit>(controls::kDestinationFolder)->text(), c.destination);
        }
        // The default destination, testweb in the app folder, has no problem.
        QVERIFY(destinationProblem(app("testweb")).isEmpty());
    }

    void aMissingDestinationIsMadeWhenTheUserAgrees() {
        for (const bool agree : {false, true}) {
            // A new window and folder for each round, since the agreeing round creates the folder
            // and runs into it.
            makeWindow();
            const fs::path wanted = m_dir->path() / "new" / "gallery";
            // The scripted yes or no reply to the question "does not exist. Create it?".
            m_dialogs->answer = [agree](const QString&) { return agree; };
            typeInto(controls::kDestinationFolder, QString::fromStdString(wanted.string()));
            generate();
            QCOMPARE(m_dialogs->questions.size(), size_t(1));
            QVERIFY(m_dialogs->questions[0].text.contains("does not exist. Create it?"));
            QCOMPARE(fs::is_directory(wanted), agree);
            // Declined, the window stays; agreed, the run goes on into the new folder.
            QCOMPARE(m_ended, agree ? 1 : 0);
            // Only the agreed run writes its first page, test0.htm, into the new folder.
            QCOMPARE(fs::exists(wanted / "test0.htm"), agree);
        }
    }

    void newFolderIsMadeInTheDestinationShown() {
        struct Case {
            QString name;
            bool made;
        };
        // "holiday" is made; "a/b" and the second "holiday", which now exists, are each refused
        // with one message; an empty name makes nothing and shows no message.
        const Case cases[] = {{"holiday", true}, {"a/b", false}, {"", false}, {"holiday", false}};
        for (const Case& c : cases) {
            m_dialogs->messages.clear();
            // The text the scripted name prompt returns.
            m_dialogs->promptAnswers = {c.name};
            const QString before = child<FolderList>(controls::kDestinationFolderList)->folder();
            click(child<QPushButton>(controls::kNewFolder));
            const QString after = child<FolderList>(controls::kDestinationFolderList)->folder();
            QCOMPARE(after != before, c.made);
            if (c.made) {
                // The new folder lies inside the destination shown and becomes both the list's
                // folder and the destination setting.
                QCOMPARE(after, app("testweb/" + c.name));
                QCOMPARE(QString::fromStdString(m_settings->destinationFolder()), after);
                // Back, so that the same name is tried again where it now exists.
                child<FolderList>(controls::kDestinationFolderList)->setFolder(before);
            }
            // No message when the folder is made or the name is empty, and exactly one otherwise.
            QCOMPARE(m_dialogs->messages.size(), size_t(c.made || c.name.isEmpty() ? 0 : 1));
        }
    }

    void aTypedFolderMovesTheListsAndThePicker() {
        const fs::path inner = m_dir->path() / "typed" / "inner";
        fs::create_directories(inner);
        const QString folder = QString::fromStdString(inner.string());
        struct Case {
            const char* edit;
            const char* list;
        };
        const Case cases[] = {
            {controls::kSourceFolder, controls::kSourceFolderList},
            {controls::kDestinationFolder, controls::kDestinationFolderList},
        };
        for (const Case& c : cases) {
            // On the way there the path names other folders; with a slash it stays as typed.
            typeInto(c.edit, folder + "/");
            // With the trailing slash the list moves to the typed folder, yet the box keeps the
            // slash.
            QCOMPARE(child<FolderList>(c.list)->folder(), folder);
            QCOMPARE(child<QLineEdit>(c.edit)->text(), folder + "/");
            typeInto(c.edit, folder + "/nowhere");
            // A tail that names no folder leaves the list at the last folder that exists.
            QCOMPARE(child<FolderList>(c.list)->folder(), folder);
        }
        // The background picker's path follows the typed folder as well.
        QCOMPARE(m_window->backgroundPanel().pickerPath(), folder);
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::WindowFoldersTest)
#include "window_folders_test.moc"
