// Runs started from the window: what they ask, report and write.

#include "batch_command.h"
#include "gui_test_support.h"
#include "pickers/hyperlink_picker.h"
#include "run/generation_settings.h"
#include "shell/control_names.h"
#include "shell/main_window.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <memory>
#include <sstream>

namespace vistrel {

namespace fs = std::filesystem;

class WindowRunTest : public test::WindowFixture {
    Q_OBJECT

private slots:
    // QtTest runs init before each test slot and cleanup after it, so each test starts from a new
    // window and new dialog records. Message and question counts below therefore start from zero.
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    // Three settings that cannot run are tried in turn: no picture type, a scale of 0, and a
    // source folder that does not exist. Each refusal adds exactly one message, which makes three
    // in all.
    void settingsThatCannotRunLeaveTheWindowAsItWas() {
        click(child<QCheckBox>(controls::kJpgBox));
        generate();
        QCOMPARE(m_dialogs->messages.size(), size_t(1));
        QVERIFY(m_dialogs->messages[0].text.contains("picture type"));
        // The picture-type box is turned back on so that the second run is refused for its scale
        // alone.
        click(child<QCheckBox>(controls::kJpgBox));
        child<QLineEdit>(controls::kScale)->setText("0");
        generate();
        // The scale is set back to a usable value so that the third run is refused only for the
        // missing folder.
        child<QLineEdit>(controls::kScale)->setText("1");
        child<QLineEdit>(controls::kSourceFolder)->setText(app("missing"));
        generate();
        QCOMPARE(m_dialogs->messages.size(), size_t(3));
        QVERIFY(m_dialogs->messages[2].text.contains(app("missing")));
        // After all three refusals the window is unchanged. The program has not ended, Generate is
        // still shown and nothing was written to the output folder.
        QCOMPARE(m_ended, 0);
        QVERIFY(child<QPushButton>(controls::kGenerate)->isVisible());
        QVERIFY(fs::is_empty(m_dir->path() / "app" / "testweb"));
    }

    // A file the run needs is missing from the app folder. Unlike the refusals above, this fails
    // during the run: one message titled "Error" names the file, and the program ends.
    void failingRunIsReportedAndEndsTheProgram() {
        fs::remove(m_dir->path() / "app" / "homebutt.gif");
        generate();
        QCOMPARE(m_dialogs->messages.size(), size_t(1));
        QCOMPARE(m_dialogs->messages[0].title, QString("Error"));
        QVERIFY(m_dialogs->messages[0].text.contains("homebutt.gif"));
        QCOMPARE(m_ended, 1);
    }

    void runFromTheWindowMatchesTheBatchCommand() {
        // The same gallery made by the batch command into the same folder first.
        std::ostringstream out;
        std::ostringstream err;
        // The batch command reads the same app folder and writes its report into the two string
        // streams. It runs before the window does so that its output can serve as the expected
        // result.
        BatchCommand batch(app().toStdString(), out, err, false);
        // A return of 0 means the batch run succeeded; the snapshot below is only worth comparing
        // if it did.
        QCOMPARE(batch.run({"generate", "--per-page", "6", "--title", "Garden", "--prefix",
                            "garden", "--scale", "0.5"}),
                 0);
        const auto expected = test::snapshot(m_dir->path() / "app" / "testweb");
        // The batch output is removed and the folder made again, empty, so that the window's run
        // starts from the same state.
        fs::remove_all(m_dir->path() / "app" / "testweb");
        fs::create_directories(m_dir->path() / "app" / "testweb");

        // These are the window's equivalents of the batch flags --per-page, --title, --prefix and
        // --scale given above.
        clickListItem(child<QListWidget>(controls::kPicturesPerPage), "6");
        child<QLineEdit>(controls::kPageTitle)->setText("Garden");
        child<QLineEdit>(controls::kFilePrefix)->setText("garden");
        child<QLineEdit>(controls::kScale)->setText("0.5");
        generate();

        QCOMPARE(m_ended, 1);
        // The page opened at the end is the first page, "garden0.htm", whose name is built from
        // the prefix "garden".
        QCOMPARE(m_opened, app("testweb/garden0.htm"));
        QVERIFY(test::snapshot(m_dir->path() / "app" / "testweb") == expected);
        // The window became the progress display.
        QVERIFY(!child<QPushButton>(controls::kGenerate)->isVisible());
        QVERIFY(!child<QTextBrowser>(controls::kHelpPane)->isVisible());
        QVERIFY(child<QLabel>(controls::kPreview)->isVisible());
        // Picture number and count both read 3, so the display stopped on the last of three
        // pictures.
        QCOMPARE(child<QLabel>(controls::kPictureNumber)->text(), QString("3"));
        QCOMPARE(child<QLabel>(controls::kPictureCount)->text(), QString("3"));
        QVERIFY(child<QLabel>(controls::kProcessingLabel)->isVisible());
    }

    void undecodablePictureShowsItsNameAndTheRunGoesOn() {
        // A JPEG's markers around bytes no decoder reads: taken, but it cannot be shown.
        test::writePicture(m_dir->path() / "app" / "sample images" / "sample2.jpg",
                           "not a picture");
        click(child<QCheckBox>(controls::kAskForEachPicture));
        QString shownWhileAsked;
        // Every question is answered yes. The preview text is recorded only once, at the first
        // "Use this picture?" asked while the preview holds no pixmap, which is the moment the
        // undecodable picture is on show.
        m_dialogs->answer = [this, &shownWhileAsked](const QString& text) {
            if (text == "Use this picture?" && shownWhileAsked.isEmpty() &&
                child<QLabel>(controls::kPreview)->pixmap().isNull()) {
                shownWhileAsked = child<QLabel>(controls::kPreview)->text();
            }
            return true;
        };
        generate();
        QCOMPARE(shownWhileAsked, QString("cannot display sample2.jpg"));
        QCOMPARE(m_ended, 1);
        // No message is raised: the undecodable picture is kept rather than left out, and its page
        // is still written.
        QVERIFY(m_dialogs->messages.empty());
        QVERIFY(fs::exists(m_dir->path() / "app" / "testweb" / "test2.htm"));
    }

    void filesLeftOutAreNamedInAMessageAtTheEnd() {
        // The file has a picture's name but plain text inside. It is skipped, the run still
        // completes, and the skip is reported once at the end.
        test::writeFile(m_dir->path() / "app" / "sample images" / "notes.jpg", "just text");
        generate();
        QCOMPARE(m_ended, 1);
        QCOMPARE(m_dialogs->messages.size(), size_t(1));
        QCOMPARE(m_dialogs->messages[0].title, QString("Files left out"));
        // With one file the wording is singular ("1 file is"), and the file is named by its base
        // name only.
        QCOMPARE(m_dialogs->messages[0].text,
                 QString("1 file is not a picture and was left out: notes.jpg."));
        QVERIFY(fs::exists(m_dir->path() / "app" / "testweb" / "test0.htm"));
    }

    // Cancel is clicked before any run. The program ends without asking anything, and the output
    // folder stays empty.
    void cancelEndsTheProgramWithoutAQuestion() {
        click(child<QPushButton>(controls::kCancel));
        QCOMPARE(m_ended, 1);
        QVERIFY(m_dialogs->questions.empty());
        QVERIFY(fs::is_empty(m_dir->path() / "app" / "testweb"));
    }

    void runAsksThroughTheDialogs() {
        // An existing project file in the output folder is what causes the "Overwrite Existing
        // Project File?" question, asked first.
        test::writeFile(m_dir->path() / "app" / "testweb" / "test.pdx", "");
        click(child<QCheckBox>(controls::kManualCaptions));
        click(child<QCheckBox>(controls::kCaptionLinks));
        click(child<QCheckBox>(controls::kAskForEachPicture));
        int pictureQuestions = 0;
        // Thanks to the short-circuit, the counter rises only on "Use this picture?". So only the
        // second picture question is answered no, and every other question gets yes.
        m_dialogs->answer = [&pictureQuestions](const QString& text) {
            // The second picture is rejected.
            return text != "Use this picture?" || ++pictureQuestions != 2;
        };
        // The prompt answers are used in order, one caption for each picture that is kept.
        m_dialogs->promptAnswers = {"One", "Two"};
        m_dialogs->pickerScript = [this](HyperlinkPicker& picker) {
            // The link picker is cancelled only on its second showing; the first showing is left
            // as it stands.
            if (m_dialogs->pickerShown == 2) {
                picker.findChild<QPushButton*>(controls::kLinkPickerCancel)->click();
            }
        };
        generate();
        QCOMPARE(m_ended, 1);
        // Four questions are asked: one about overwriting, then three image-selection questions,
        // of which the second was refused.
        QCOMPARE(m_dialogs->questions.size(), size_t(4));
        QCOMPARE(m_dialogs->questions[0].text, QString("Overwrite Existing Project File?"));
        QCOMPARE(m_dialogs->questions[0].title, QString("Alert"));
        QCOMPARE(m_dialogs->questions[1].title, QString("Image selection"));
        QCOMPARE(m_dialogs->prompts.size(), size_t(2));
        // The second caption prompt offers the first caption, "One", as its default text.
        QCOMPARE(m_dialogs->prompts[1].defaultText, std::string("One"));
        // The picker is shown twice, once for each of the two pictures that were kept.
        QCOMPARE(m_dialogs->pickerShown, 2);
        // Cancel on the last picture: the flag is off, the box goes off at a next picture.
        QVERIFY(!m_settings->linkPickerWanted());
        // Three pictures were offered and one was refused, so the count shows 2.
        QCOMPARE(child<QLabel>(controls::kPictureCount)->text(), QString("2"));
        const std::string toc = test::readFile(m_dir->path() / "app" / "testweb" / "test0.htm");
        // Each caption appears in the contents page followed by a space before "</p>".
        QVERIFY(toc.find(">One </p>") != std::string::npos);
        QVERIFY(toc.find(">Two </p>") != std::string::npos);
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::WindowRunTest)
#include "window_run_test.moc"
