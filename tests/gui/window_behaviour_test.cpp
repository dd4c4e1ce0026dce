// The window as a user drives it during runs and as it reads: stopping a run, the checks
// before a run, previews, pickers keeping what is current, places and contrast.

#include "batch_command.h"
#include "bridge/preview_loader.h"
#include "contrast_probe.h"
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

// Drives runs, pickers, previews and dialog placement on a fresh window per test, checking
// messages, the model and the files on disk.
class WindowBehaviourTest : public test::WindowFixture {
    Q_OBJECT

    // The texts of the window's visible controls that another visible one overlaps.
    QStringList overlappingTexts() const {
        // Candidates are the visible direct children that show words: labels with non-empty text,
        // and any button.
        QList<QWidget*> texts;
        for (QWidget* widget :
             m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const auto* label = qobject_cast<QLabel*>(widget);
            // Every button counts, even one without text, while a label counts only if it has
            // text.
            const bool hasText = (label != nullptr && !label->text().isEmpty()) ||
                                 qobject_cast<QAbstractButton*>(widget) != nullptr;
            if (widget->isVisible() && hasText) {
                texts.append(widget);
            }
        }
        QStringList found;
        for (QWidget* text : texts) {
            // Each candidate is checked against every other visible direct child, not only against
            // other texts.
            for (QWidget* other :
                 m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // Places measured in twips may share a pixel's edge.
                const QRect common = other->geometry().intersected(text->geometry());
                // The focus ring is drawn over controls on purpose and is left out; overlaps of 2
                // pixels or less in either direction are ignored.
                if (other != text && other->isVisible() && other != m_window->focusRing() &&
                    common.width() > 2 && common.height() > 2) {
                    found << text->objectName() + " under " + other->objectName();
                }
            }
        }
        return found;
    }

private slots:
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    // A run stopped halfway must leave the earlier gallery exactly as it was, whether Stop or the
    // window's close button ends it.
    void stopEndsTheRunAndKeepsTheEarlierGallery() {
        // By the Stop button and by the window's close button alike.
        for (const bool byCloseButton : {false, true}) {
            makeWindow(4);
            const path site = m_dir->path() / "app" / "testweb";
            std::ostringstream out;
            std::ostringstream err;
            // A gallery is first built without the window, six per page with the title "Before",
            // to have something to compare against.
            QCOMPARE(BatchCommand(app().toStdString(), out, err, false)
                         .run({"generate", "--per-page", "6", "--title", "Before"}),
                     0);
            auto before = test::snapshot(site);
            // The lock file is dropped from both snapshots because a run creates it whatever the
            // gallery holds.
            before.erase(".vistrel.lock");

            click(child<QCheckBox>(controls::kAskForEachPicture));
            child<QLineEdit>(controls::kPageTitle)->setText("After");
            int asked = 0;
            bool stopShown = false;
            m_dialogs->answer = [&](const QString& text) {
                if (text == "Use this picture?" && ++asked == 2) {
                    auto* stop = child<QPushButton>(controls::kStop);
                    stopShown = stop->isVisible() && stop->isEnabled();
                    if (byCloseButton) {
                        m_window->close();
                    } else {
                        click(stop);
                    }
                }
                return true;
            };
            generate();
            QVERIFY(stopShown);
            QCOMPARE(asked, 2);
            // The only message shown is the one saying that the run stopped and the gallery is
            // unchanged.
            QCOMPARE(m_dialogs->messages.size(), size_t(1));
            QCOMPARE(m_dialogs->messages[0].text,
                     QString("The run was stopped; the gallery is as it was."));
            // The run ended once, and nothing was opened when it finished.
            QCOMPARE(m_ended, 1);
            QVERIFY(m_opened.isEmpty());
            // The lock is the runs' own, not the gallery's.
            auto after = test::snapshot(site);
            after.erase(".vistrel.lock");
            QVERIFY(after == before);
        }
    }

    // Choosing GIF when the source folder holds no GIF pictures refuses the run before it starts.
    void sourceWithoutPicturesOfTheKindIsRefused() {
        click(child<QCheckBox>(controls::kGifBox));
        generate();
        QCOMPARE(m_dialogs->messages.size(), size_t(1));
        QCOMPARE(m_dialogs->messages[0].text,
                 QString("The folder \"%1\" holds no GIF pictures. Choose a folder with such "
                         "pictures or another picture type.")
                     .arg(app("sample images")));
        // No run ended because none began; Generate is still shown and the destination is still
        // empty.
        QCOMPARE(m_ended, 0);
        QVERIFY(child<QPushButton>(controls::kGenerate)->isVisible());
        QVERIFY(test::fs::is_empty(m_dir->path() / "app" / "testweb"));
    }

    // A 1200x900 picture fitted into 361x263 keeps its 4:3 shape: 263 high gives 350.67, so 350
    // wide.
    void previewsDecodeAtDisplaySizeAndSkipToTheLatest() {
        const QString big = app("big.jpg");
        test::savePicture(big.toStdString(), Qt::darkCyan, 1200, 900);
        const QImage image = decodePreview(big, QSize(361, 263));
        QCOMPARE(image.size(), QSize(350, 263));
        // A file that is not a picture decodes to a null image.
        QVERIFY(decodePreview(app("instruct.html"), QSize(361, 263)).isNull());

        // The first decode waits until every request is in: of the rest, only the last one
        // is decoded.
        std::mutex gate;
        // The test holds the gate, so the first delivery blocks inside the callback until all 20
        // requests are queued.
        gate.lock();
        QStringList delivered;
        {
            PreviewLoader loader(QSize(100, 75), [&](const QString& path, const QImage&) {
                const std::lock_guard hold(gate);
                delivered << path;
            });
            for (int i = 0; i < 20; ++i) {
                // The "?i" suffix makes each of the 20 requests a distinct path.
                loader.request(big + "?" + QString::number(i));
            }
            gate.unlock();
            // The loader is destroyed at the end of this block, after every delivery has been
            // made.
            loader.waitUntilDelivered();
        }
        // At most the first request and the latest one are decoded, and the latest, ?19, comes
        // last.
        QVERIFY(delivered.size() <= 2);
        QCOMPARE(delivered.back(), big + "?19");
    }

    void pickersKeepWhatIsCurrentUnlessSomethingIsChosen() {
        // Background picker: starts with the background; Done with an emptied box keeps it.
        click(child<QPushButton>(controls::kBackgroundBrowser));
        BackgroundPicker* background = m_window->backgroundPanel().picker();
        QCOMPARE(background->selectionBox()->text(), app("image2.jpg"));
        // Done with an emptied selection box keeps the current background and its sample.
        background->selectionBox()->clear();
        click(background->findChild<QPushButton*>(controls::kBackgroundPickerDone));
        QCOMPARE(m_settings->background(), m_dir->str("app/image2.jpg"));
        QVERIFY(!child<QLabel>(controls::kSample)->pixmap().isNull());

        // Hyperlink picker: empty for each picture, or the record's stored link.
        HyperlinkPicker* picker = m_window->hyperlinkPicker();
        auto* name = picker->findChild<QLineEdit*>(controls::kLinkPickerName);
        auto* done = picker->findChild<QPushButton*>(controls::kLinkPickerDone);
        // Each beginShowing starts from an empty name, unless a link name was set, in which case
        // that name is shown.
        picker->prepare(app("sample images"));
        picker->beginShowing();
        clickListItem(picker->fileList(), "sample1.jpg");
        done->click();
        picker->beginShowing();
        QCOMPARE(name->text(), QString());
        picker->setLinkName("stored.htm");
        picker->beginShowing();
        QCOMPARE(name->text(), QString("stored.htm"));
        done->click();
        // Done on a shown stored name with no file clicked leaves the clicked file empty.
        QVERIFY(picker->result().clickedFile.empty());

        // A typed name is used when it names a file, in the folder shown or as a full path.
        const std::pair<QString, QString> typed[] = {
            {"sample3.jpg", app("sample images/sample3.jpg")},
            {app("cloth044.jpg"), app("cloth044.jpg")},
            {"missing.htm", QString()},
        };
        // A name found in the shown folder, or a full path to an existing file, is taken and
        // accepts the dialog; an unknown name accepts nothing.
        for (const auto& [text, chosen] : typed) {
            picker->beginShowing();
            QSignalSpy accepted(picker, &QDialog::accepted);
            name->setText(text);
            done->click();
            QCOMPARE(QString::fromStdString(picker->result().clickedFile), chosen);
            QCOMPARE(accepted.count(), chosen.isEmpty() ? 0 : 1);
        }
        // Only the unknown name gave a message, and that message quotes it.
        QCOMPARE(m_dialogs->messages.size(), size_t(1));
        QVERIFY(m_dialogs->messages[0].text.contains("\"missing.htm\""));
    }

    // No text overlaps at startup, nor after a reopened project hides the prefix row and shows the
    // help hint.
    void noTextLiesOverAnotherAfterReopening() {
        QCOMPARE(overlappingTexts(), QStringList());
        const std::string site = m_dir->str("app/testweb");
        test::writeFile(m_dir->path() / "app" / "testweb" / "trip.pdx",
                        "1,\"trip0001.jpg\",\"/pics\",\"" + site +
                            "\",0,0,\"2\",\"trip\",\"T\",\"First image caption\",\"image2.jpg\","
                            "0,\"\"\r\n");
        child<FileList>(controls::kProjectList)->refresh();
        click(child<QCheckBox>(controls::kModifyExisting));
        clickListItem(child<FileList>(controls::kProjectList), "trip.pdx");
        QVERIFY(!child<QLabel>(controls::kFilePrefixLabel)->isVisible());
        QVERIFY(child<QLabel>(controls::kHelpHint)->isVisible());
        QCOMPARE(overlappingTexts(), QStringList());
    }

    void dialogsOpenOverTheWindowBesideThePreview() {
        const QRect window(100, 50, 675, 490);
        const QRect preview(124, 226, 361, 263);
        struct Case {
            QSize dialog;
            QRect avoid;
            QPoint expected;
        };
        // Worked with window x 100 to 775: centred gives 100+(675−200)/2=337 and y
        // 50+(490−100)/2=245; the room right of the preview runs 485 to 775, 290 wide, so
        // 485+(290−200)/2=530; a dialog 400 wide cannot fit there and is set at 485; with the
        // avoided area at 500 to 750, the room on the left is 400 wide, giving
        // 100+(400−200)/2=200.
        const Case cases[] = {
            {{200, 100}, QRect(), {337, 245}}, // centred over the window
            {{200, 100}, preview, {530, 245}}, // centred in the room beside the preview
            {{400, 100}, preview, {485, 245}}, // wider than that room: against its edge
            {{200, 100}, QRect(500, 226, 250, 263), {200, 245}}, // the wider room is left
        };
        for (const Case& c : cases) {
            QCOMPARE(dialogPosition(c.dialog, window, c.avoid), c.expected);
        }

        // Wherever the window is, even partly off the screen, a dialog lies wholly on the
        // screen and over the window.
        const QRect screen(0, 0, 1024, 768);
        const QSize windowSize(736, 534);
        const QPoint windowPlaces[] = {{0, 0},      {288, 234},  {-300, 100}, {700, 500},
                                       {-500, 600}, {900, -200}, {288, 700}};
        const QSize dialogs[] = {{200, 100}, {420, 160}, {700, 500}};
        for (const QPoint& at : windowPlaces) {
            const QRect placed(at, windowSize);
            for (const QSize& size : dialogs) {
                // The avoided area is the preview, placed at 24,176 inside the window and 361x263
                // in size.
                for (const QRect& avoid : {QRect(), QRect(at + QPoint(24, 176), QSize(361, 263))}) {
                    const QRect shown(dialogPosition(size, placed, avoid, screen), size);
                    QVERIFY2(screen.contains(shown), qPrintable(QString("%1,%2 %3x%4")
                                                                    .arg(at.x())
                                                                    .arg(at.y())
                                                                    .arg(size.width())
                                                                    .arg(size.height())));
                    // The dialog must overlap the part of the window that is on screen.
                    QVERIFY(shown.intersects(placed.intersected(screen)));
                }
            }
        }

        // A real question during a run.
        m_window->runStarted();
        QRect asked;
        // The zero-delay timer fires inside the modal question's own event loop, records where the
        // dialog sits and closes it.
        QTimer::singleShot(0, [&asked] {
            QWidget* dialog = QApplication::activeModalWidget();
            asked = dialog->geometry();
            dialog->close();
        });
        QtDialogService().askYesNo(m_window.get(), "Use this picture?", "Image selection");
        const QWidget* shown = child<QWidget>(controls::kPreview);
        const QRect previewOnScreen(shown->mapToGlobal(QPoint(0, 0)), shown->size());
        QVERIFY(!asked.isEmpty());
        QVERIFY(!asked.intersects(previewOnScreen));
        const QRect windowOnScreen(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
        // The question keeps to the window's vertical centre, give or take 2 pixels, while moving
        // beside the preview.
        QVERIFY(std::abs(asked.center().y() - windowOnScreen.center().y()) <= 2);
    }

    // Every text must reach a contrast ratio of at least 4.5 to 1 against what lies behind it.
    void everyLabelReadsAtFourAndAHalfToOne() {
        QVERIFY2(test::lowContrastTexts(*m_window).isEmpty(),
                 qPrintable(test::lowContrastTexts(*m_window).join("; ")));
        // The run display, with its progress line; and the background picker.
        m_window->runStarted();
        // The progress labels are shown and filled with sample numbers so that their colours are
        // measured too.
        for (const char* name : {controls::kProcessingLabel, controls::kPictureNumber,
                                 controls::kOfLabel, controls::kPictureCount}) {
            child<QLabel>(name)->show();
        }
        child<QLabel>(controls::kPictureNumber)->setText("1");
        child<QLabel>(controls::kPictureCount)->setText("150");
        child<QLabel>(controls::kPreviewCaption)->setText("First image caption");
        QVERIFY2(test::lowContrastTexts(*m_window).isEmpty(),
                 qPrintable(test::lowContrastTexts(*m_window).join("; ")));
        // A new window without the run's state is made before the background picker is opened and
        // measured.
        makeWindow();
        click(child<QPushButton>(controls::kBackgroundBrowser));
        QVERIFY2(
            test::lowContrastTexts(*m_window->backgroundPanel().picker()).isEmpty(),
            qPrintable(test::lowContrastTexts(*m_window->backgroundPanel().picker()).join("; ")));
    }
};

} // namespace vistrel

// Builds main() around this class; the moc output for its Q_OBJECT follows.
QTEST_MAIN(vistrel::WindowBehaviourTest)
#include "window_behaviour_test.moc"
