/*
 * Drives the main window through its controls and checks that each control and the settings model
 * held in m_settings stay in step. Every slot starts from a window made in init and discarded in
 * cleanup. Checks read the model directly, read the help page shown through helpName(), and write
 * files under the fixture's folder m_dir, whose app folder is what app(...) paths point into.
 * Several tests write .pdx project files first and call refresh() on the list that should show
 * them, because those files are written after the window was built.
 */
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
using PickerState = BackgroundPanel::PickerState;

// Each private slot is one test case, run by QTest in order of declaration, with init before and
// cleanup after each one.
class MainWindowTest : public test::WindowFixture {
    Q_OBJECT

private slots:
    // Each test gets a newly made window, so choices made in one test do not carry into the next.
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    // Startup state: only JPG is ticked, two pictures per page, prefix "test", folders and
    // background under the app folder, a sample drawn, scale 1, colour 0, the instructions page
    // shown, and the run's progress labels hidden.
    void startupDefaults() {
        QVERIFY(child<QCheckBox>(controls::kJpgBox)->isChecked());
        QVERIFY(!child<QCheckBox>(controls::kGifBox)->isChecked());
        QVERIFY(!child<QCheckBox>(controls::kBmpBox)->isChecked());
        QCOMPARE(child<QListWidget>(controls::kPicturesPerPage)->currentItem()->text(),
                 QString("2"));
        QCOMPARE(child<QLineEdit>(controls::kFilePrefix)->text(), QString("test"));
        QCOMPARE(child<QLineEdit>(controls::kPageTitle)->text(),
                 QString("Enter Title for Web Pages Here"));
        QCOMPARE(child<QLineEdit>(controls::kSourceFolder)->text(), app("sample images"));
        QCOMPARE(child<QLineEdit>(controls::kDestinationFolder)->text(), app("testweb"));
        QCOMPARE(child<FolderList>(controls::kSourceFolderList)->folder(), app("sample images"));
        QCOMPARE(child<FileList>(controls::kProjectList)->folder(), app("testweb"));
        QCOMPARE(child<QLineEdit>(controls::kBackground)->text(), app("image2.jpg"));
        QVERIFY(!child<QLabel>(controls::kSample)->pixmap().isNull());
        QCOMPARE(child<QLineEdit>(controls::kScale)->text(), QString("1"));
        // Slider position 500 stands for scale 1, since the slider runs at 500 steps per unit of
        // scale.
        QCOMPARE(child<QSlider>(controls::kScaleSlider)->value(), 500);
        QCOMPARE(m_settings->textColor(), 0);
        QCOMPARE(helpName(), QString("instruct.html"));
        QVERIFY(child<QTextBrowser>(controls::kHelpPane)->toPlainText().contains("instruct"));
        // These four labels make up the progress line of a run, so none is visible before a run
        // starts.
        for (const char* name : {controls::kProcessingLabel, controls::kPictureNumber,
                                 controls::kOfLabel, controls::kPictureCount}) {
            QVERIFY(!child<QLabel>(name)->isVisible());
        }
        // The background picker is closed at start, yet already aimed at the source folder for
        // when it opens.
        QCOMPARE(m_window->backgroundPanel().pickerState(), PickerState::Closed);
        QCOMPARE(m_window->backgroundPanel().pickerPath(), app("sample images"));
    }

    // Only .pdx files are listed, so notes.txt is left out and the count is 2; "A.pdx" sorts ahead
    // of "b.pdx".
    void projectListShowsTheDestinationsProjects() {
        test::writeFile(m_dir->path() / "app" / "testweb" / "b.pdx", "");
        test::writeFile(m_dir->path() / "app" / "testweb" / "A.pdx", "");
        test::writeFile(m_dir->path() / "app" / "testweb" / "notes.txt", "");
        auto* list = child<FileList>(controls::kProjectList);
        // The files were written after the window was made, so the list must be refreshed to see
        // them.
        list->refresh();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("A.pdx"));
        // A destination still being typed lists nothing.
        child<QLineEdit>(controls::kDestinationFolder)->setText(app("testw"));
        // "testw" names no existing folder, so the list empties rather than keeping the old
        // entries.
        QCOMPARE(list->count(), 0);
        child<QLineEdit>(controls::kDestinationFolder)->setText(app("testweb"));
        QCOMPARE(list->count(), 2);
        // While modifying, typing leaves the list where it was.
        m_settings->setModifyExisting(Choice::On);
        child<QLineEdit>(controls::kDestinationFolder)->setText(app("elsewhere"));
        // With modify on, the list keeps showing testweb even though the typed destination
        // changed.
        QCOMPARE(list->folder(), app("testweb"));
    }

    // The JPG, GIF and BMP boxes behave like radio buttons that can also all be off.
    void pictureKindsActAsOneChoice() {
        click(child<QCheckBox>(controls::kGifBox));
        QVERIFY(m_settings->pictureKind() == ImageKind::Gif);
        QVERIFY(!child<QCheckBox>(controls::kJpgBox)->isChecked());
        click(child<QCheckBox>(controls::kGifBox));
        // Clicking the ticked GIF box again unticks it, which leaves no picture kind chosen at
        // all.
        QVERIFY(!m_settings->pictureKind());
        QVERIFY(!child<QCheckBox>(controls::kJpgBox)->isChecked() &&
                !child<QCheckBox>(controls::kBmpBox)->isChecked());
        // BMP is converted by web-ready copies only.
        QVERIFY(!child<QCheckBox>(controls::kBmpBox)->isEnabled());
        click(child<QCheckBox>(controls::kWebReady));
        click(child<QCheckBox>(controls::kBmpBox));
        // Once web-ready copies are on, BMP can be ticked, and the help pane moves to the
        // web-ready page.
        QVERIFY(m_settings->pictureKind() == ImageKind::Bmp);
        QCOMPARE(helpName(), QString("webready.html"));
    }

    // The extra-kinds list, the captions-from-pictures box and the order list each write their own
    // model field, and a reopened project sets them again.
    void picturesOwnChoicesFollowTheModelAndTheProject() {
        auto* kinds = child<QComboBox>(controls::kMoreKinds);
        auto* captions = child<QCheckBox>(controls::kCaptionsFromPictures);
        auto* order = child<QComboBox>(controls::kOrder);
        // Index 0 of the extra-kinds list means that no kind from the list is chosen; JPG comes
        // from its box.
        QCOMPARE(kinds->currentIndex(), 0);
        QVERIFY(!captions->isChecked());
        QCOMPARE(order->currentText(), QString("Name"));

        // The list and the three boxes are one choice.
        kinds->setCurrentIndex(kinds->findText("PNG"));
        // setCurrentIndex does not emit activated, so the test emits it itself, as a user's pick
        // would.
        emit kinds->activated(kinds->currentIndex());
        QVERIFY(m_settings->pictureKind() == ImageKind::Png);
        QVERIFY(!child<QCheckBox>(controls::kJpgBox)->isChecked());
        QCOMPARE(helpName(), QString("kinds.html"));
        click(child<QCheckBox>(controls::kGifBox));
        // Picking one of the boxes returns the list to index 0, keeping a single choice across
        // both.
        QCOMPARE(kinds->currentIndex(), 0);

        // HEIC waits for web-ready copies, as BMP does.
        const auto heicEnabled = [kinds] {
            const auto* model = qobject_cast<QStandardItemModel*>(kinds->model());
            return model->item(kinds->findText("HEIC/HEIF"))->isEnabled();
        };
        QVERIFY(!heicEnabled());
        click(child<QCheckBox>(controls::kWebReady));
        QVERIFY(heicEnabled());

        click(captions);
        QVERIFY(m_settings->captionSource() == CaptionSource::Metadata);
        QCOMPARE(helpName(), QString("captions.html"));
        // Index 2 of the order list is date taken, as the check on the next lines confirms.
        order->setCurrentIndex(2);
        emit order->activated(2);
        QVERIFY(m_settings->pictureOrder() == PictureOrder::DateTaken);
        QCOMPARE(helpName(), QString("order.html"));

        // A reopened project brings its own choices back.
        m_settings->applyStartupDefaults(app().toStdString());
        QVERIFY(!captions->isChecked());
        // The project's options ask for captions from metadata and natural order, and both
        // controls follow.
        reopenProjectWithOptions("own", "captions=metadata\norder=natural\n");
        QVERIFY(captions->isChecked());
        QCOMPARE(order->currentText(), QString("Natural"));
    }

    // Ticking caption links turns the model's flag on and asks for the link picker.
    void reflinkSetsTheHyperlinkFlag() {
        click(child<QCheckBox>(controls::kCaptionLinks));
        QVERIFY(m_settings->captionLinks() == Choice::On);
        QVERIFY(m_settings->linkPickerWanted());
        QCOMPARE(helpName(), QString("hylink.html"));
        // The pane is cleared so that the final help check reflects the second click on caption
        // links.
        child<QTextBrowser>(controls::kHelpPane)->clear();
        m_window->findChild<QCheckBox*>(controls::kKeepNames)->click();
        click(child<QCheckBox>(controls::kCaptionLinks));
        // After keep-names is ticked, unticking caption links leaves no link picker wanted.
        QVERIFY(!m_settings->linkPickerWanted());
        QCOMPARE(helpName(), QString("hylink.html"));
    }

    // Text and slider are tied at 500 slider steps per unit of scale, with the fraction dropped:
    // 1.234 gives 617, 1.003 gives 501.5 and so 501, 1.001 gives 500.
    void scaleTextAndSliderFollowEachOther() {
        auto* text = child<QLineEdit>(controls::kScale);
        auto* slider = child<QSlider>(controls::kScaleSlider);
        const std::pair<const char*, int> typed[] = {{"1.234", 617}, {"1.50", 750},  {"1.5", 750},
                                                     {"1.003", 501}, {"1.001", 500}, {"0.5", 250}};
        for (const auto& [value, position] : typed) {
            text->setText(value);
            QCOMPARE(slider->value(), position);
            // Moving the slider from the text does not rewrite the text.
            QCOMPARE(text->text(), QString(value));
        }
        // "big" is no number, so the scale is cleared and the slider stays at 250, where 0.5 left
        // it.
        text->setText("big");
        QCOMPARE(slider->value(), 250);
        QVERIFY(!m_settings->scale());
        // Going back, a slider position is divided by 500 and written in its shortest form: 617
        // gives "1.234", 600 gives "1.2", 1000 gives "2".
        const std::pair<int, const char*> moved[] = {
            {617, "1.234"}, {1000, "2"}, {0, "0"}, {600, "1.2"}, {250, "0.5"}};
        for (const auto& [position, value] : moved) {
            slider->setValue(position);
            QCOMPARE(text->text(), QString(value));
            QVERIFY(m_settings->scale() == parseScale(value));
        }
    }

    // Clicking each title shows its help page; focus is first moved to the text colour title so
    // that every click is a fresh change of focus.
    void helpPagesFollowTheActions() {
        const std::pair<const char*, const char*> titles[] = {
            {controls::kSourceFolderLabel, "sdir.html"},
            {controls::kDestinationFolderLabel, "ddir.html"},
            {controls::kPicturesPerPageLabel, "perpage.html"},
            {controls::kFilePrefixLabel, "prefix.html"},
            {controls::kPageTitleLabel, "title.html"},
            {controls::kBackgroundLabel, "bkgrnd.html"},
            {controls::kScaleSliderLabel, "scaler.html"},
            {controls::kScaleLabel, "scaler.html"}};
        for (const auto& [name, page] : titles) {
            m_window->findChild<QWidget*>(controls::kTextColorLabel)->setFocus();
            click(child<QLabel>(name));
            QCOMPARE(helpName(), QString(page));
        }
        const std::pair<const char*, const char*> boxes[] = {
            {controls::kKeepNames, "keepname.html"},
            {controls::kAskForEachPicture, "accrej.html"},
            {controls::kCaptionLinks, "hylink.html"},
            {controls::kModifyExisting, "resize.html"}};
        // The source-folder title is clicked between boxes so that each box's page is seen to
        // replace sdir.html.
        for (const auto& [name, page] : boxes) {
            click(child<QLabel>(controls::kSourceFolderLabel));
            click(child<QCheckBox>(name));
            QCOMPARE(helpName(), QString(page));
        }
        click(child<QLabel>(controls::kSourceFolderLabel));
        click(child<QLineEdit>(controls::kFilePrefix));
        QCOMPARE(helpName(), QString("prefix.html"));
        // Picking "6" both shows the per-page help and sets the model to six per page.
        clickListItem(child<QListWidget>(controls::kPicturesPerPage), "6");
        QCOMPARE(helpName(), QString("perpage.html"));
        QVERIFY(m_settings->picturesPerPage() == PageLayout::Six);
        // A click anywhere on a folder list's viewport is enough to show that side's help page.
        QTest::mouseClick(child<FolderList>(controls::kSourceFolderList)->viewport(),
                          Qt::LeftButton);
        QCOMPARE(helpName(), QString("sdir.html"));
        QTest::mouseClick(child<FolderList>(controls::kDestinationFolderList)->viewport(),
                          Qt::LeftButton);
        QCOMPARE(helpName(), QString("ddir.html"));
        click(child<QCheckBox>(controls::kManualCaptions));
        QCOMPARE(helpName(), QString("mancaption.html"));

        // Controls without a page of their own leave the pane as it is.
        click(child<QLabel>(controls::kSourceFolderLabel));
        click(child<QCheckBox>(controls::kGifBox));
        click(child<QLineEdit>(controls::kPageTitle));
        click(child<QLabel>(controls::kMarbleTile));
        QCOMPARE(helpName(), QString("sdir.html"));
    }

    // With title.html deleted from the app folder, the pane reports that the page was not found.
    void missingHelpPageSaysSo() {
        fs::remove(m_dir->path() / "app" / "title.html");
        click(child<QLabel>(controls::kPageTitleLabel));
        QVERIFY(child<QTextBrowser>(controls::kHelpPane)->toPlainText().contains("not found"));
    }

    // Double-clicking a folder in the destination list opens it as the destination and lists its
    // one project.
    void openingAFolderInDir2ShowsItsProjects() {
        fs::create_directories(m_dir->path() / "app" / "testweb" / "trip");
        test::writeFile(m_dir->path() / "app" / "testweb" / "trip" / "trip.pdx", "");
        auto* dir2 = child<FolderList>(controls::kDestinationFolderList);
        dir2->refresh();
        // The entry is matched by its ending, whatever prefix the list draws before folder names.
        const auto items = dir2->findItems("trip", Qt::MatchEndsWith);
        QVERIFY(!items.isEmpty());
        emit dir2->itemDoubleClicked(items.front());
        QCOMPARE(m_settings->destinationFolder(), m_dir->str("app/testweb/trip"));
        QCOMPARE(child<FileList>(controls::kProjectList)->count(), 1);
        QCOMPARE(helpName(), QString("ddir.html"));
    }

    // The albums box writes the model when clicked, and follows the model when the model changes.
    void albumsFollowTheModelBothWays() {
        auto* box = child<QCheckBox>(controls::kAlbums);
        QVERIFY(!box->isChecked());
        click(box);
        QVERIFY(m_settings->albums());
        QCOMPARE(helpName(), QString("albums.html"));
        m_settings->setAlbums(false);
        QVERIFY(!box->isChecked());
    }

    // The band at the foot of the window is full: each choice's words fit its place.
    void theChoicesAtTheFootFitTheirPlaces() {
        // Each box must be wide enough for its own text and lie wholly inside the window.
        for (const char* name : {controls::kWebReady, controls::kAlbums, controls::kVideos,
                                 controls::kCaptionsFromPictures}) {
            const auto* box = child<QCheckBox>(name);
            QVERIFY2(box->sizeHint().width() <= box->width(), name);
            QVERIFY2(m_window->rect().contains(box->geometry()), name);
        }
    }

    // A project reopened while modify is on restores what the project stores and leaves the other
    // settings as they were.
    void reopeningAProjectRestoresItsSettings() {
        const std::string site = m_dir->str("app/testweb");
        test::savePicture(m_dir->path() / "app" / "testweb" / "marb017.jpg", QColor(90, 50, 30));
        // One record whose fields are read back below as six per page, prefix "holiday", title,
        // caption "The pier", background marb017.jpg and colour 255.
        test::writeFile(m_dir->path() / "app" / "testweb" / "holiday.pdx",
                        "1,\"holiday0001.jpg\",\"/pics\",\"" + site +
                            "\",1,1,\"6\",\"holiday\",\"Our holiday\",\"The pier\","
                            "\"marb017.jpg\",255,\"" +
                            site + "/notes.htm\"\r\n");
        child<FileList>(controls::kProjectList)->refresh();
        // These two settings are not stored in the record, so they must survive reopening.
        m_settings->setKeepNames(Choice::On);
        m_settings->setScale(1.5);

        // With modify off, picking a project changes nothing, so the prefix stays "test".
        clickListItem(child<FileList>(controls::kProjectList), "holiday.pdx");
        QCOMPARE(m_settings->filePrefix(), std::string("test")); // modify option off: nothing

        click(child<QCheckBox>(controls::kModifyExisting));
        QCOMPARE(helpName(), QString("resize.html"));
        clickListItem(child<FileList>(controls::kProjectList), "holiday.pdx");
        QCOMPARE(child<QListWidget>(controls::kPicturesPerPage)->currentItem()->text(),
                 QString("6"));
        QVERIFY(child<QCheckBox>(controls::kCaptionLinks)->isChecked());
        QCOMPARE(m_settings->linkPickerWanted(), 1);
        QVERIFY(child<QCheckBox>(controls::kManualCaptions)->isChecked());
        QCOMPARE(m_settings->filePrefix(), std::string("holiday"));
        // While modifying, the prefix box is hidden because the project's prefix is kept.
        QVERIFY(!child<QLineEdit>(controls::kFilePrefix)->isVisible());
        QCOMPARE(child<QLineEdit>(controls::kPageTitle)->text(), QString("Our holiday"));
        QCOMPARE(child<QLabel>(controls::kPreviewCaption)->text(), QString("The pier"));
        QCOMPARE(child<QLineEdit>(controls::kBackground)->text(), QString("marb017.jpg"));
        // The sample shows the project's own background picture, saved above in this colour.
        QVERIFY(near(samplePixel(), QColor(90, 50, 30)));
        // The stored colour 255 is drawn as #ff0000, with red in the low byte.
        QVERIFY(child<QLabel>(controls::kSampleText)->styleSheet().contains("#ff0000"));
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
        click(child<QPushButton>(controls::kTextColor));
        QCOMPARE(m_dialogs->colorsOffered, std::vector<std::int32_t>{255});
        // Typing a background while modifying does not reload the sample.
        const qint64 before = child<QLabel>(controls::kSample)->pixmap().cacheKey();
        child<QLineEdit>(controls::kBackground)->setText(app("cloth044.jpg"));
        QCOMPARE(child<QLabel>(controls::kSample)->pixmap().cacheKey(), before);
    }

    // A record with too few fields is reported once by name and leaves the settings, the prefix
    // box and the folder as they were.
    void damagedProjectIsReportedAndChangesNothing() {
        test::writeFile(m_dir->path() / "app" / "testweb" / "bad.pdx", "1,\"a.jpg\",\"s\"\r\n");
        child<FileList>(controls::kProjectList)->refresh();
        click(child<QCheckBox>(controls::kModifyExisting));
        clickListItem(child<FileList>(controls::kProjectList), "bad.pdx");
        QCOMPARE(m_dialogs->messages.size(), size_t(1));
        QVERIFY(m_dialogs->messages[0].text.contains("bad.pdx"));
        QCOMPARE(m_settings->filePrefix(), std::string("test"));
        QVERIFY(child<QLineEdit>(controls::kFilePrefix)->isVisible());
        QVERIFY(!fs::exists(m_dir->path() / "app" / "testweb" / "tfile.dat"));
    }
};

} // namespace vistrel

// Builds main() around this class; the moc output for its Q_OBJECT is included on the next line.
QTEST_MAIN(vistrel::MainWindowTest)
#include "main_window_test.moc"
