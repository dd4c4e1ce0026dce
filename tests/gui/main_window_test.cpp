#include "about_dialog.h"
#include "background_picker.h"
#include "batch_command.h"
#include "file_list.h"
#include "folder_list.h"
#include "generation_settings.h"
#include "gui_test_support.h"
#include "hyperlink_picker.h"
#include "main_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>
#include <memory>
#include <sstream>

namespace vistrel {

namespace fs = std::filesystem;

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TempDir> m_dir;
    std::unique_ptr<GenerationSettings> m_settings;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    int m_ended = 0;
    QString m_opened;

    QString app(const QString& name = QString()) const {
        const QString folder = QString::fromStdString(m_dir->str("app"));
        return name.isEmpty() ? folder : folder + '/' + name;
    }
    template <typename T> T* child(const char* name) const {
        T* found = m_window->findChild<T*>(name);
        if (found == nullptr) {
            qFatal("no control named %s", name);
        }
        return found;
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void clickListItem(QListWidget* list, const QString& text) {
        const auto items = list->findItems(text, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
    }
    static bool near(const QColor& actual, const QColor& expected) {
        return std::abs(actual.red() - expected.red()) < 8 &&
               std::abs(actual.green() - expected.green()) < 8 &&
               std::abs(actual.blue() - expected.blue()) < 8;
    }
    QColor samplePixel() const {
        return child<QLabel>("samplep")->pixmap().toImage().pixelColor(1, 1);
    }
    QString helpName() const { return QFileInfo(m_window->helpPage()).fileName(); }
    void makeWindow(int samplePictures = 3) {
        m_dir = std::make_unique<test::TempDir>();
        test::makeGuiAppFolder(m_dir->path() / "app", samplePictures);
        m_settings = std::make_unique<GenerationSettings>();
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
        m_window = std::make_unique<MainWindow>(*m_settings, *m_dialogs, app());
        m_window->setEndProgram([this] { ++m_ended; });
        m_window->setOpenUrl([this](const QString& path) { m_opened = path; });
        m_window->show();
        m_ended = 0;
        m_opened.clear();
    }

private slots:
    void init() { makeWindow(); }
    void cleanup() {
        m_window.reset();
        m_dialogs.reset();
        m_settings.reset();
        m_dir.reset();
    }

    void startupDefaults() {
        QVERIFY(child<QCheckBox>("chkjpg")->isChecked());
        QVERIFY(!child<QCheckBox>("chkgif")->isChecked());
        QVERIFY(!child<QCheckBox>("chkbmp")->isChecked());
        QCOMPARE(child<QListWidget>("perpage")->currentItem()->text(), QString("2"));
        QCOMPARE(child<QLineEdit>("prefix")->text(), QString("test"));
        QCOMPARE(child<QLineEdit>("ptitle")->text(), QString("Enter Title for Web Pages Here"));
        QCOMPARE(child<QLineEdit>("sname")->text(), app("sample images"));
        QCOMPARE(child<QLineEdit>("dname")->text(), app("testweb"));
        QCOMPARE(child<FolderList>("Dir1")->folder(), app("sample images"));
        QCOMPARE(child<FileList>("exfile")->folder(), app("testweb"));
        QCOMPARE(child<QLineEdit>("bkgrnd")->text(), app("image2.jpg"));
        QVERIFY(!child<QLabel>("samplep")->pixmap().isNull());
        QCOMPARE(child<QLineEdit>("iscale")->text(), QString("1"));
        QCOMPARE(child<QSlider>("Slider1")->value(), 500);
        QCOMPARE(m_settings->textColor(), 0);
        QCOMPARE(helpName(), QString("instruct.html"));
        QVERIFY(child<QTextBrowser>("insthtml")->toPlainText().contains("instruct"));
        for (const char* name : {"Label8", "clab1", "Label9", "clab2"}) {
            QVERIFY(!child<QLabel>(name)->isVisible());
        }
        QCOMPARE(m_window->backgroundPickerState(), 0);
        QCOMPARE(m_window->backgroundPickerPath(), app("sample images"));
    }

    void projectListShowsTheDestinationsProjects() {
        test::writeFile(m_dir->path() / "app" / "testweb" / "b.pdx", "");
        test::writeFile(m_dir->path() / "app" / "testweb" / "A.pdx", "");
        test::writeFile(m_dir->path() / "app" / "testweb" / "notes.txt", "");
        auto* list = child<FileList>("exfile");
        list->refresh();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("A.pdx"));
        // A destination still being typed lists nothing.
        child<QLineEdit>("dname")->setText(app("testw"));
        QCOMPARE(list->count(), 0);
        child<QLineEdit>("dname")->setText(app("testweb"));
        QCOMPARE(list->count(), 2);
        // While modifying, typing leaves the list where it was.
        m_settings->setModifyExisting(Choice::On);
        child<QLineEdit>("dname")->setText(app("elsewhere"));
        QCOMPARE(list->folder(), app("testweb"));
    }

    void pictureKindsActAsOneChoice() {
        click(child<QCheckBox>("chkgif"));
        QVERIFY(m_settings->pictureKind() == ImageKind::Gif);
        QVERIFY(!child<QCheckBox>("chkjpg")->isChecked());
        click(child<QCheckBox>("chkgif"));
        QVERIFY(!m_settings->pictureKind());
        QVERIFY(!child<QCheckBox>("chkjpg")->isChecked() &&
                !child<QCheckBox>("chkbmp")->isChecked());
        click(child<QCheckBox>("chkbmp"));
        QVERIFY(m_settings->pictureKind() == ImageKind::Bmp);
        QCOMPARE(helpName(), QString("instruct.html"));
    }

    void reflinkSetsTheHyperlinkFlag() {
        click(child<QCheckBox>("reflink"));
        QVERIFY(m_settings->captionLinks() == Choice::On);
        QVERIFY(m_settings->linkPickerWanted());
        QCOMPARE(helpName(), QString("hylink.html"));
        child<QTextBrowser>("insthtml")->clear();
        m_window->findChild<QCheckBox*>("keepname")->click();
        click(child<QCheckBox>("reflink"));
        QVERIFY(!m_settings->linkPickerWanted());
        QCOMPARE(helpName(), QString("hylink.html"));
    }

    void scaleTextAndSliderFollowEachOther() {
        auto* text = child<QLineEdit>("iscale");
        auto* slider = child<QSlider>("Slider1");
        const std::pair<const char*, int> typed[] = {
            {"1.234", 617}, {"1.5", 750}, {"1.003", 501}, {"1.001", 500}, {"0.5", 250}};
        for (const auto& [value, position] : typed) {
            text->setText(value);
            QCOMPARE(slider->value(), position);
            // Moving the slider from the text does not rewrite the text.
            QCOMPARE(text->text(), QString(value));
        }
        text->setText("big");
        QCOMPARE(slider->value(), 250);
        QVERIFY(!m_settings->scale());
        const std::pair<int, const char*> moved[] = {
            {617, "1.234"}, {1000, "2"}, {0, "0"}, {600, "1.2"}, {250, "0.5"}};
        for (const auto& [position, value] : moved) {
            slider->setValue(position);
            QCOMPARE(text->text(), QString(value));
            QVERIFY(m_settings->scale() == parseScale(value));
        }
    }

    void helpPagesFollowTheActions() {
        const std::pair<const char*, const char*> titles[] = {
            {"Label1", "sdir.html"},   {"Label3", "ddir.html"},    {"Label4", "perpage.html"},
            {"Label5", "prefix.html"}, {"titlelab", "title.html"}, {"Label11", "bkgrnd.html"},
            {"Label2", "scaler.html"}, {"Label6", "scaler.html"}};
        for (const auto& [name, page] : titles) {
            m_window->findChild<QWidget*>("Label7")->setFocus();
            click(child<QLabel>(name));
            QCOMPARE(helpName(), QString(page));
        }
        const std::pair<const char*, const char*> boxes[] = {{"keepname", "keepname.html"},
                                                             {"accrej", "accrej.html"},
                                                             {"reflink", "hylink.html"},
                                                             {"resize", "resize.html"}};
        for (const auto& [name, page] : boxes) {
            click(child<QLabel>("Label1"));
            click(child<QCheckBox>(name));
            QCOMPARE(helpName(), QString(page));
        }
        click(child<QLabel>("Label1"));
        click(child<QLineEdit>("prefix"));
        QCOMPARE(helpName(), QString("prefix.html"));
        clickListItem(child<QListWidget>("perpage"), "6");
        QCOMPARE(helpName(), QString("perpage.html"));
        QVERIFY(m_settings->picturesPerPage() == PageLayout::Six);
        QTest::mouseClick(child<FolderList>("Dir1")->viewport(), Qt::LeftButton);
        QCOMPARE(helpName(), QString("sdir.html"));
        QTest::mouseClick(child<FolderList>("Dir2")->viewport(), Qt::LeftButton);
        QCOMPARE(helpName(), QString("ddir.html"));

        // Controls without a page of their own leave the pane as it is.
        click(child<QLabel>("Label1"));
        click(child<QCheckBox>("mancaption"));
        click(child<QCheckBox>("chkgif"));
        click(child<QLineEdit>("ptitle"));
        click(child<QLabel>("Picture3"));
        QCOMPARE(helpName(), QString("sdir.html"));
    }

    void missingHelpPageSaysSo() {
        fs::remove(m_dir->path() / "app" / "title.html");
        click(child<QLabel>("titlelab"));
        QVERIFY(child<QTextBrowser>("insthtml")->toPlainText().contains("not found"));
    }

    void openingAFolderInDir2ShowsItsProjects() {
        fs::create_directories(m_dir->path() / "app" / "testweb" / "trip");
        test::writeFile(m_dir->path() / "app" / "testweb" / "trip" / "trip.pdx", "");
        auto* dir2 = child<FolderList>("Dir2");
        dir2->refresh();
        const auto items = dir2->findItems("trip", Qt::MatchEndsWith);
        QVERIFY(!items.isEmpty());
        emit dir2->itemDoubleClicked(items.front());
        QCOMPARE(m_settings->destinationFolder(), m_dir->str("app/testweb/trip"));
        QCOMPARE(child<FileList>("exfile")->count(), 1);
        QCOMPARE(helpName(), QString("ddir.html"));
    }

    void reopeningAProjectRestoresItsSettings() {
        const std::string site = m_dir->str("app/testweb");
        test::savePicture(m_dir->path() / "app" / "testweb" / "marb017.jpg", QColor(90, 50, 30));
        test::writeFile(m_dir->path() / "app" / "testweb" / "holiday.pdx",
                        "1,\"holiday0001.jpg\",\"/pics\",\"" + site +
                            "\",1,1,\"6\",\"holiday\",\"Our holiday\",\"The pier\","
                            "\"marb017.jpg\",255,\"" +
                            site + "/notes.htm\"\r\n");
        child<FileList>("exfile")->refresh();
        m_settings->setKeepNames(Choice::On);
        m_settings->setScale(1.5);

        clickListItem(child<FileList>("exfile"), "holiday.pdx");
        QCOMPARE(m_settings->filePrefix(), std::string("test")); // modify option off: nothing

        click(child<QCheckBox>("resize"));
        QCOMPARE(helpName(), QString("resize.html"));
        clickListItem(child<FileList>("exfile"), "holiday.pdx");
        QCOMPARE(child<QListWidget>("perpage")->currentItem()->text(), QString("6"));
        QVERIFY(child<QCheckBox>("reflink")->isChecked());
        QCOMPARE(m_settings->linkPickerWanted(), 1);
        QVERIFY(child<QCheckBox>("mancaption")->isChecked());
        QCOMPARE(m_settings->filePrefix(), std::string("holiday"));
        QVERIFY(!child<QLineEdit>("prefix")->isVisible());
        QCOMPARE(child<QLineEdit>("ptitle")->text(), QString("Our holiday"));
        QCOMPARE(child<QLabel>("screencaption")->text(), QString("The pier"));
        QCOMPARE(child<QLineEdit>("bkgrnd")->text(), QString("marb017.jpg"));
        QVERIFY(near(samplePixel(), QColor(90, 50, 30)));
        QVERIFY(child<QLabel>("sampleT")->styleSheet().contains("#ff0000"));
        QCOMPARE(m_settings->textColor(), 255);
        // Unchanged by reopening.
        QVERIFY(m_settings->keepNames() == Choice::On);
        QVERIFY(m_settings->scale() == 1.5);
        QVERIFY(m_settings->pictureKind() == ImageKind::Jpg);
        QCOMPARE(m_settings->sourceFolder(), m_dir->str("app/sample images"));
        QCOMPARE(helpName(), QString("resize.html"));
        // Reopening only reads the project: no working copy appears beside it.
        QVERIFY(!fs::exists(m_dir->path() / "app" / "testweb" / "tfile.dat"));
        // The colour dialog opens on the project's colour.
        click(child<QPushButton>("Command3"));
        QCOMPARE(m_dialogs->colorsOffered, std::vector<std::int32_t>{255});
        // Typing a background while modifying does not reload the sample.
        const qint64 before = child<QLabel>("samplep")->pixmap().cacheKey();
        child<QLineEdit>("bkgrnd")->setText(app("cloth044.jpg"));
        QCOMPARE(child<QLabel>("samplep")->pixmap().cacheKey(), before);
    }

    void damagedProjectIsReportedAndChangesNothing() {
        test::writeFile(m_dir->path() / "app" / "testweb" / "bad.pdx", "1,\"a.jpg\",\"s\"\r\n");
        child<FileList>("exfile")->refresh();
        click(child<QCheckBox>("resize"));
        clickListItem(child<FileList>("exfile"), "bad.pdx");
        QCOMPARE(m_dialogs->messages.size(), size_t(1));
        QVERIFY(m_dialogs->messages[0].text.contains("bad.pdx"));
        QCOMPARE(m_settings->filePrefix(), std::string("test"));
        QVERIFY(child<QLineEdit>("prefix")->isVisible());
        QVERIFY(!fs::exists(m_dir->path() / "app" / "testweb" / "tfile.dat"));
    }

    void colourDialogCancelChangesNothing() {
        m_dialogs->colors = {0x0000FF, std::nullopt};
        click(child<QPushButton>("Command3"));
        QCOMPARE(m_settings->textColor(), 0x0000FF);
        click(child<QPushButton>("Command3"));
        QCOMPARE(m_settings->textColor(), 0x0000FF);
        QCOMPARE(m_dialogs->colorsOffered, (std::vector<std::int32_t>{0, 0x0000FF}));
        QVERIFY(child<QLabel>("sampleT")->styleSheet().contains("#ff0000"));
    }

    void backgroundTilesAndPicker() {
        auto* sample = child<QLabel>("samplep");
        click(child<QLabel>("Picture3"));
        QCOMPARE(m_settings->background(), m_dir->str("app/marb017.jpg"));
        QVERIFY(near(samplePixel(), QColor(90, 50, 30)));

        // A half-typed path empties the sample, without a message.
        child<QLineEdit>("bkgrnd")->setText(app("marb0"));
        QVERIFY(sample->pixmap().isNull());
        QVERIFY(m_dialogs->messages.empty());

        click(child<QPushButton>("fbrowse"));
        QCOMPARE(m_window->backgroundPickerState(), 1);
        BackgroundPicker* picker = m_window->backgroundPicker();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->folderList()->folder(), app("sample images"));
        QCOMPARE(picker->selectionBox()->text(), QString("Text1"));
        // While the picker is open typing changes only the text.
        child<QLineEdit>("bkgrnd")->setText(app("cloth044.jpg"));
        QVERIFY(sample->pixmap().isNull());
        clickListItem(picker->fileList(), "sample2.jpg");
        QCOMPARE(picker->selectionBox()->text(), app("sample images/sample2.jpg"));
        click(picker->findChild<QPushButton*>("pathdone"));
        QVERIFY(!picker->isVisible());
        QCOMPARE(m_window->backgroundPickerState(), 0);
        QCOMPARE(m_settings->background(), m_dir->str("app/sample images/sample2.jpg"));
        QVERIFY(!sample->pixmap().isNull());

        // With the modify option on, a picked path waits until the option is off again.
        click(child<QCheckBox>("resize"));
        click(child<QPushButton>("fbrowse"));
        QCOMPARE(picker->folderList()->folder(), app("sample images"));
        picker->selectionBox()->setText(app("natfl004.jpg"));
        click(picker->findChild<QPushButton*>("pathdone"));
        QCOMPARE(m_window->backgroundPickerState(), 2);
        QCOMPARE(m_settings->background(), m_dir->str("app/sample images/sample2.jpg"));
        click(child<QCheckBox>("resize"));
        child<QLineEdit>("bkgrnd")->setText("typed over");
        QCOMPARE(m_settings->background(), m_dir->str("app/natfl004.jpg"));
        QCOMPARE(m_window->backgroundPickerState(), 0);
        QVERIFY(near(samplePixel(), QColor(40, 120, 40)));
    }

    void hyperlinkPickerOutcomes() {
        HyperlinkPicker* picker = m_window->hyperlinkPicker();
        picker->prepare(app("sample images"));
        QCOMPARE(picker->fileList()->count(), 3);

        picker->beginShowing();
        clickListItem(picker->fileList(), "sample1.jpg");
        QCOMPARE(picker->findChild<QLineEdit*>("hylink")->text(), QString("sample1.jpg"));
        picker->findChild<QPushButton*>("form2done")->click();
        QCOMPARE(picker->result().button, PickerButton::Done);
        QCOMPARE(QString::fromStdString(picker->result().clickedFile),
                 app("sample images/sample1.jpg"));

        picker->beginShowing();
        picker->findChild<QPushButton*>("skipit")->click();
        QCOMPARE(picker->result().button, PickerButton::Skip);
        QVERIFY(picker->result().clickedFile.empty());

        picker->beginShowing();
        picker->findChild<QPushButton*>("Abt1")->click();
        QCOMPARE(picker->result().button, PickerButton::Cancel);

        // Closing from the frame sets nothing, like Done; the picker keeps its place.
        picker->beginShowing();
        picker->reject();
        QCOMPARE(picker->result().button, PickerButton::Done);
        QCOMPARE(picker->folderList()->folder(), app("sample images"));
        QCOMPARE(joinFolderAndName("/", "a.htm"), QString("/a.htm"));
        QCOMPARE(joinFolderAndName("/pics", "a.htm"), QString("/pics/a.htm"));
    }

    void aboutBoxOpensOnce() {
        click(child<QPushButton>("Aboutd"));
        click(child<QPushButton>("Aboutd"));
        QCOMPARE(m_window->findChildren<AboutDialog*>().size(), 1);
        AboutDialog* about = m_window->aboutDialog();
        QCOMPARE(about->windowTitle(), QString("About Vistrel"));
        QCOMPARE(about->findChild<QLabel*>("lblVersion")->text(), QString("Version 1.0.0"));
        QVERIFY(about->findChild<QLabel*>("lblDescription")
                    ->text()
                    .startsWith("Vistrel creates web pages from any directory containing WEB "
                                "friendly images.  The pages"));
        QTest::keyClick(about, Qt::Key_Escape);
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_window->aboutDialog() == nullptr);
        click(child<QPushButton>("Aboutd"));
        QVERIFY(m_window->aboutDialog() != nullptr);
        QTest::keyClick(m_window->aboutDialog(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_window->aboutDialog() == nullptr);
    }

    void settingsThatCannotRunLeaveTheWindowAsItWas() {
        click(child<QCheckBox>("chkjpg"));
        click(child<QPushButton>("Command1"));
        QCOMPARE(m_dialogs->messages.size(), size_t(1));
        QVERIFY(m_dialogs->messages[0].text.contains("picture type"));
        click(child<QCheckBox>("chkjpg"));
        child<QLineEdit>("iscale")->setText("0");
        click(child<QPushButton>("Command1"));
        child<QLineEdit>("iscale")->setText("1");
        child<QLineEdit>("sname")->setText(app("missing"));
        click(child<QPushButton>("Command1"));
        QCOMPARE(m_dialogs->messages.size(), size_t(3));
        QVERIFY(m_dialogs->messages[2].text.contains(app("missing")));
        QCOMPARE(m_ended, 0);
        QVERIFY(child<QPushButton>("Command1")->isVisible());
        QVERIFY(fs::is_empty(m_dir->path() / "app" / "testweb"));
    }

    void failingRunIsReportedAndEndsTheProgram() {
        fs::remove(m_dir->path() / "app" / "homebutt.gif");
        click(child<QPushButton>("Command1"));
        QCOMPARE(m_dialogs->messages.size(), size_t(1));
        QCOMPARE(m_dialogs->messages[0].title, QString("Error"));
        QVERIFY(m_dialogs->messages[0].text.contains("homebutt.gif"));
        QCOMPARE(m_ended, 1);
    }

    void runFromTheWindowMatchesTheBatchCommand() {
        // The same gallery made by the batch command into the same folder first.
        std::ostringstream out;
        std::ostringstream err;
        BatchCommand batch(app().toStdString(), out, err, false);
        QCOMPARE(batch.run({"generate", "--per-page", "6", "--title", "Garden", "--prefix",
                            "garden", "--scale", "0.5"}),
                 0);
        const auto expected = test::snapshot(m_dir->path() / "app" / "testweb");
        fs::remove_all(m_dir->path() / "app" / "testweb");
        fs::create_directories(m_dir->path() / "app" / "testweb");

        clickListItem(child<QListWidget>("perpage"), "6");
        child<QLineEdit>("ptitle")->setText("Garden");
        child<QLineEdit>("prefix")->setText("garden");
        child<QLineEdit>("iscale")->setText("0.5");
        click(child<QPushButton>("Command1"));

        QCOMPARE(m_ended, 1);
        QCOMPARE(m_opened, app("testweb/garden0.htm"));
        QVERIFY(test::snapshot(m_dir->path() / "app" / "testweb") == expected);
        // The window became the progress display.
        QVERIFY(!child<QPushButton>("Command1")->isVisible());
        QVERIFY(!child<QTextBrowser>("insthtml")->isVisible());
        QVERIFY(child<QLabel>("picscreen")->isVisible());
        QCOMPARE(child<QLabel>("clab1")->text(), QString("3"));
        QCOMPARE(child<QLabel>("clab2")->text(), QString("3"));
        QVERIFY(child<QLabel>("Label8")->isVisible());
    }

    void undecodablePictureShowsItsNameAndTheRunGoesOn() {
        test::writeFile(m_dir->path() / "app" / "sample images" / "sample2.jpg", "not a picture");
        click(child<QCheckBox>("accrej"));
        QString shownWhileAsked;
        m_dialogs->answer = [this, &shownWhileAsked](const QString& text) {
            if (text == "Use this picture?" && shownWhileAsked.isEmpty() &&
                child<QLabel>("picscreen")->pixmap().isNull()) {
                shownWhileAsked = child<QLabel>("picscreen")->text();
            }
            return true;
        };
        click(child<QPushButton>("Command1"));
        QCOMPARE(shownWhileAsked, QString("cannot display sample2.jpg"));
        QCOMPARE(m_ended, 1);
        QVERIFY(m_dialogs->messages.empty());
        QVERIFY(fs::exists(m_dir->path() / "app" / "testweb" / "test2.htm"));
    }

    void cancelEndsTheProgramWithoutAQuestion() {
        click(child<QPushButton>("Command2"));
        QCOMPARE(m_ended, 1);
        QVERIFY(m_dialogs->questions.empty());
        QVERIFY(fs::is_empty(m_dir->path() / "app" / "testweb"));
    }

    void runAsksThroughTheDialogs() {
        test::writeFile(m_dir->path() / "app" / "testweb" / "test.pdx", "");
        click(child<QCheckBox>("mancaption"));
        click(child<QCheckBox>("reflink"));
        click(child<QCheckBox>("accrej"));
        int pictureQuestions = 0;
        m_dialogs->answer = [&pictureQuestions](const QString& text) {
            // The second picture is rejected.
            return text != "Use this picture?" || ++pictureQuestions != 2;
        };
        m_dialogs->promptAnswers = {"One", "Two"};
        m_dialogs->pickerScript = [this](HyperlinkPicker& picker) {
            if (m_dialogs->pickerShown == 2) {
                picker.findChild<QPushButton*>("Abt1")->click();
            }
        };
        click(child<QPushButton>("Command1"));
        QCOMPARE(m_ended, 1);
        QCOMPARE(m_dialogs->questions.size(), size_t(4));
        QCOMPARE(m_dialogs->questions[0].text, QString("Overwrite Existing Project File?"));
        QCOMPARE(m_dialogs->questions[0].title, QString("Alert"));
        QCOMPARE(m_dialogs->questions[1].title, QString("Image selection"));
        QCOMPARE(m_dialogs->prompts.size(), size_t(2));
        QCOMPARE(m_dialogs->prompts[1].defaultText, std::string("One"));
        QCOMPARE(m_dialogs->pickerShown, 2);
        // Cancel on the last picture: the flag is off, the box goes off at a next picture.
        QVERIFY(!m_settings->linkPickerWanted());
        QCOMPARE(child<QLabel>("clab2")->text(), QString("2"));
        const std::string toc = test::readFile(m_dir->path() / "app" / "testweb" / "test0.htm");
        QVERIFY(toc.find(">One </p>") != std::string::npos);
        QVERIFY(toc.find(">Two </p>") != std::string::npos);
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::MainWindowTest)
#include "main_window_test.moc"
