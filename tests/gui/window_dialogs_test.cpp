// The window's dialogs and pickers: colour, background, hyperlink, web-ready settings and
// About.

#include "about_dialog.h"
#include "background_picker.h"
#include "control_names.h"
#include "file_list.h"
#include "folder_list.h"
#include "generation_settings.h"
#include "gui_test_support.h"
#include "hyperlink_picker.h"
#include "main_window.h"
#include "web_ready_dialog.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace vistrel {

namespace fs = std::filesystem;
using PickerState = BackgroundPanel::PickerState;

class WindowDialogsTest : public test::WindowFixture {
    Q_OBJECT

private slots:
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    void webReadySettingsTakeDetailsAndOnlyAWebAddressThatIsOne() {
        auto* button = child<QPushButton>(controls::kWebReadySettings);
        auto* dialog = child<WebReadyDialog>(controls::kWebReadyDialog);
        auto* details = child<QCheckBox>(controls::kPictureDetails);
        auto* address = child<QLineEdit>(controls::kBaseUrl);
        auto* problem = child<QLabel>(controls::kBaseUrlProblem);
        QCOMPARE(details->accessibleName(), QString("Picture details"));
        QCOMPARE(address->accessibleName(), QString("Web address of the gallery"));
        click(child<QCheckBox>(controls::kWebReady));

        struct Case {
            bool details;
            const char* address;
            bool closes;
            bool expectedDetails;
            const char* expectedAddress;
        };
        const Case cases[] = {
            {true, "https://example.org/photos/", true, true, "https://example.org/photos/"},
            {true, "example.org/photos", false, true, "https://example.org/photos/"},
            {false, " ftp://example.org/ ", false, true, "https://example.org/photos/"},
            {false, "", true, false, ""},
        };
        for (const Case& c : cases) {
            if (!dialog->isVisible()) {
                click(button);
            }
            details->setChecked(c.details);
            address->setText(c.address);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(dialog->isVisible(), !c.closes);
            // A refused address says why, beside the field and to screen readers.
            QCOMPARE(problem->isVisible(), !c.closes);
            QCOMPARE(!address->accessibleDescription().isEmpty(), !c.closes);
            QCOMPARE(m_settings->pictureDetails(), c.expectedDetails);
            QCOMPARE(m_settings->baseUrl(), std::string(c.expectedAddress));
        }

        // The dialog shows the model's values however they were set (a reopened project).
        m_settings->setPictureDetails(true);
        m_settings->setBaseUrl("https://example.org/g");
        click(button);
        QVERIFY(details->isChecked());
        QCOMPARE(address->text(), QString("https://example.org/g"));
        dialog->reject();
    }

    void colourDialogCancelChangesNothing() {
        m_dialogs->colors = {0x0000FF, std::nullopt};
        click(child<QPushButton>(controls::kTextColor));
        QCOMPARE(m_settings->textColor(), 0x0000FF);
        click(child<QPushButton>(controls::kTextColor));
        QCOMPARE(m_settings->textColor(), 0x0000FF);
        QCOMPARE(m_dialogs->colorsOffered, (std::vector<std::int32_t>{0, 0x0000FF}));
        QVERIFY(child<QLabel>(controls::kSampleText)->styleSheet().contains("#ff0000"));
    }

    void backgroundTilesAndPicker() {
        auto* sample = child<QLabel>(controls::kSample);
        click(child<QLabel>(controls::kMarbleTile));
        QCOMPARE(m_settings->background(), m_dir->str("app/marb017.jpg"));
        QVERIFY(near(samplePixel(), QColor(90, 50, 30)));

        // A half-typed path empties the sample, without a message.
        child<QLineEdit>(controls::kBackground)->setText(app("marb0"));
        QVERIFY(sample->pixmap().isNull());
        QVERIFY(m_dialogs->messages.empty());

        click(child<QPushButton>(controls::kBackgroundBrowser));
        QCOMPARE(m_window->backgroundPanel().pickerState(), PickerState::Open);
        BackgroundPicker* picker = m_window->backgroundPanel().picker();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->folderList()->folder(), app("sample images"));
        // The box starts with the current background, however it was set.
        QCOMPARE(picker->selectionBox()->text(), app("marb0"));
        // While the picker is open typing changes only the text.
        child<QLineEdit>(controls::kBackground)->setText(app("cloth044.jpg"));
        QVERIFY(sample->pixmap().isNull());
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
        QCOMPARE(m_window->backgroundPanel().pickerState(), PickerState::PathWaiting);
        QCOMPARE(m_settings->background(), m_dir->str("app/sample images/sample2.jpg"));
        click(child<QCheckBox>(controls::kModifyExisting));
        child<QLineEdit>(controls::kBackground)->setText("typed over");
        QCOMPARE(m_settings->background(), m_dir->str("app/natfl004.jpg"));
        QCOMPARE(m_window->backgroundPanel().pickerState(), PickerState::Closed);
        QVERIFY(near(samplePixel(), QColor(40, 120, 40)));
    }

    void hyperlinkPickerOutcomes() {
        HyperlinkPicker* picker = m_window->hyperlinkPicker();
        picker->prepare(app("sample images"));
        QCOMPARE(picker->fileList()->count(), 3);

        picker->beginShowing();
        clickListItem(picker->fileList(), "sample1.jpg");
        QCOMPARE(picker->findChild<QLineEdit*>(controls::kLinkPickerName)->text(),
                 QString("sample1.jpg"));
        picker->findChild<QPushButton*>(controls::kLinkPickerDone)->click();
        QCOMPARE(picker->result().button, PickerButton::Done);
        QCOMPARE(QString::fromStdString(picker->result().clickedFile),
                 app("sample images/sample1.jpg"));

        picker->beginShowing();
        picker->findChild<QPushButton*>(controls::kLinkPickerSkip)->click();
        QCOMPARE(picker->result().button, PickerButton::Skip);
        QVERIFY(picker->result().clickedFile.empty());

        picker->beginShowing();
        picker->findChild<QPushButton*>(controls::kLinkPickerCancel)->click();
        QCOMPARE(picker->result().button, PickerButton::Cancel);

        // Closing from the frame sets nothing, like Done; the picker keeps its place.
        picker->beginShowing();
        picker->reject();
        QCOMPARE(picker->result().button, PickerButton::Done);
        QCOMPARE(picker->folderList()->folder(), app("sample images"));
        QCOMPARE(joinFolderAndName("/", "a.htm"), QString("/a.htm"));
        QCOMPARE(joinFolderAndName("/pics", "a.htm"), QString("/pics/a.htm"));
    }

    void webReadyDialogChoosesTheDisplayCopiesFormat() {
        auto* dialog = child<WebReadyDialog>(controls::kWebReadyDialog);
        auto* format = child<QComboBox>(controls::kWebFormat);
        auto* label = child<QLabel>(controls::kWebFormatLabel);
        QCOMPARE(format->accessibleName(), QString("Display copies' format"));
        QCOMPARE(label->buddy(), format);
        // In the batch options' order: the display size, the format, then the originals.
        auto* form = dialog->findChild<QFormLayout*>();
        int sizeRow = -1;
        int formatRow = -1;
        int originalsRow = -1;
        QFormLayout::ItemRole role{};
        form->getWidgetPosition(child<QComboBox>(controls::kDisplaySize), &sizeRow, &role);
        form->getWidgetPosition(format, &formatRow, &role);
        form->getWidgetPosition(child<QCheckBox>(controls::kPublishOriginals), &originalsRow,
                                &role);
        QCOMPARE(formatRow, sizeRow + 1);
        QCOMPARE(originalsRow, formatRow + 1);
        QCOMPARE(format->count(), 3);

        click(child<QCheckBox>(controls::kWebReady));
        struct Case {
            const char* label;
            bool ok;
            WebFormat expected;
        };
        const Case cases[] = {
            {"WebP", true, WebFormat::Webp},
            {"AVIF", false, WebFormat::Webp}, // Cancel changes nothing
            {"AVIF", true, WebFormat::Avif},
            {"JPEG", true, WebFormat::Jpeg},
        };
        for (const Case& c : cases) {
            click(child<QPushButton>(controls::kWebReadySettings));
            QVERIFY(dialog->isVisible());
            QCOMPARE(format->currentData().toInt(), static_cast<int>(m_settings->webFormat()));
            format->setCurrentIndex(format->findText(c.label));
            auto* box = dialog->findChild<QDialogButtonBox*>();
            box->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            QVERIFY(!dialog->isVisible());
            QCOMPARE(m_settings->webFormat(), c.expected);
        }
        // A choice from elsewhere (a reopened project, the batch command) shows when it opens.
        m_settings->setWebFormat(WebFormat::Avif);
        click(child<QPushButton>(controls::kWebReadySettings));
        QCOMPARE(format->currentText(), QString("AVIF"));
        dialog->reject();
    }

    void aboutBoxOpensOnce() {
        click(child<QPushButton>(controls::kAbout));
        click(child<QPushButton>(controls::kAbout));
        QCOMPARE(m_window->findChildren<AboutDialog*>().size(), 1);
        AboutDialog* about = m_window->aboutDialog();
        QCOMPARE(about->windowTitle(), QString("About Vistrel"));
        QCOMPARE(about->findChild<QLabel*>(controls::kAboutVersion)->text(),
                 QString("Version 1.0.0"));
        QVERIFY(about->findChild<QLabel*>(controls::kAboutDescription)
                    ->text()
                    .startsWith("Vistrel creates web pages from any directory containing WEB "
                                "friendly images.  The pages"));
        QTest::keyClick(about, Qt::Key_Escape);
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_window->aboutDialog() == nullptr);
        click(child<QPushButton>(controls::kAbout));
        QVERIFY(m_window->aboutDialog() != nullptr);
        QTest::keyClick(m_window->aboutDialog(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_window->aboutDialog() == nullptr);
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::WindowDialogsTest)
#include "window_dialogs_test.moc"
