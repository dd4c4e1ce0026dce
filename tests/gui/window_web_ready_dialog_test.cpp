// The web-ready settings dialog: details, the web address, the display copies' format, the theme,
// the pictures' layout and the pages' language, its keys and names.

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

class WindowWebReadyDialogTest : public test::WindowFixture {
    Q_OBJECT

    void openWebReadySettings() {
        // The settings button shows the dialog. Note that QVERIFY inside a helper returns only
        // from the helper: the failure is recorded, but the calling test slot carries on.
        click(child<QPushButton>(controls::kWebReadySettings));
        QVERIFY(child<WebReadyDialog>(controls::kWebReadyDialog)->isVisible());
    }
    void pressWebReady(QDialogButtonBox::StandardButton which) {
        auto* dialog = child<WebReadyDialog>(controls::kWebReadyDialog);
        // Only the dialog's own button box is searched. The which argument picks Ok or Cancel, and
        // either one must close the dialog.
        dialog->findChild<QDialogButtonBox*>()->button(which)->click();
        QVERIFY(!dialog->isVisible());
    }
    // The themes the dialog's list offers, by what they stand for.
    QStringList themesListed() const {
        auto* theme = child<QComboBox>(controls::kTheme);
        QStringList themes;
        for (int i = 0; i < theme->count(); ++i) {
            // Each theme is read from its item data, not its text. The data holds the key
            // ("dark"), while the text is what is displayed ("Dark").
            themes << theme->itemData(i).toString();
        }
        return themes;
    }
    // Returns the letter after the first '&' in upper case, or an empty string. It is empty when
    // there is no '&', when the '&' is the last character, or when it is followed by another '&',
    // which stands for a literal ampersand. For example, "Th&eme" gives "E" and "A && B" gives "".
    static QString accessKey(const QString& text) {
        const qsizetype at = text.indexOf('&');
        return at >= 0 && at + 1 < text.size() && text[at + 1] != '&'
                   ? text.mid(at + 1, 1).toUpper()
                   : QString();
    }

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
        // Web-ready is turned on first, because the settings button is enabled only for web-ready
        // galleries.
        click(child<QCheckBox>(controls::kWebReady));

        struct Case {
            bool details;
            const char* address;
            bool closes;
            bool expectedDetails;
            const char* expectedAddress;
        };
        // Trace of the cases. The first address is accepted. "example.org/photos" has no scheme
        // and the ftp address has spaces and another scheme, so both are refused: the dialog stays
        // open and the model keeps true and the first address, even though details was unchecked
        // in the third case. The empty address is accepted and clears the model.
        const Case cases[] = {
            {true, "https://example.org/photos/", true, true, "https://example.org/photos/"},
            {true, "example.org/photos", false, true, "https://example.org/photos/"},
            {false, " ftp://example.org/ ", false, true, "https://example.org/photos/"},
            {false, "", true, false, ""},
        };
        for (const Case& c : cases) {
            // The dialog is reopened only when the previous case closed it; after a refused
            // address it is still open.
            if (!dialog->isVisible()) {
                click(button);
            }
            details->setChecked(c.details);
            address->setText(c.address);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(dialog->isVisible(), !c.closes);
            // A refused address says why, beside the field and to screen readers.
            QCOMPARE(problem->isVisible(), !c.closes);
            // The accessible description is non-empty only while an address is being refused.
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

    void webReadyDialogChoosesTheDisplayCopiesFormat() {
        auto* dialog = child<WebReadyDialog>(controls::kWebReadyDialog);
        auto* format = child<QComboBox>(controls::kWebFormat);
        auto* label = child<QLabel>(controls::kWebFormatLabel);
        QCOMPARE(format->accessibleName(), QString("Display copies' format"));
        QCOMPARE(label->buddy(), format);
        // In the batch options' order: the display size, the format, then the originals.
        auto* form = dialog->findChild<QFormLayout*>();
        // Each row starts at -1, which is also what getWidgetPosition reports for a widget that is
        // not in the form. A widget missing from the form therefore fails the comparisons below.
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
        // Three formats are offered: WebP, AVIF and JPEG.
        QCOMPARE(format->count(), 3);

        click(child<QCheckBox>(controls::kWebReady));
        struct Case {
            const char* label;
            bool ok;
            WebFormat expected;
        };
        // The second case picks AVIF and then cancels, so the model keeps WebP. The third case
        // picks AVIF again and accepts it with OK.
        const Case cases[] = {
            {"WebP", true, WebFormat::Webp},
            {"AVIF", false, WebFormat::Webp}, // Cancel changes nothing
            {"AVIF", true, WebFormat::Avif},
            {"JPEG", true, WebFormat::Jpeg},
        };
        for (const Case& c : cases) {
            click(child<QPushButton>(controls::kWebReadySettings));
            QVERIFY(dialog->isVisible());
            // Each time the dialog opens, the list starts on the model's current format, compared
            // here by its item data, the enum's integer value.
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

    void webReadyDialogChoosesTheThemeAndTheLayout() {
        auto* dialog = child<WebReadyDialog>(controls::kWebReadyDialog);
        auto* theme = child<QComboBox>(controls::kTheme);
        auto* grid = child<QComboBox>(controls::kPictureGrid);
        QCOMPARE(child<QLabel>(controls::kThemeLabel)->buddy(), theme);
        QCOMPARE(child<QLabel>(controls::kPictureGridLabel)->buddy(), grid);
        QCOMPARE(theme->accessibleName(), QString("Theme"));
        QCOMPARE(grid->accessibleName(), QString("Pictures laid out"));
        QCOMPARE(child<QPushButton>(controls::kThemeFolder)->accessibleName(),
                 QString("Choose a theme folder"));
        // The built-in themes are listed by key, in this order.
        QCOMPARE(themesListed(), QStringList({"classic", "dark", "modern"}));
        QCOMPARE(grid->count(), 2);
        // In the batch options' order: originals, keep location, theme, grid, details.
        auto* form = dialog->findChild<QFormLayout*>();
        // The lambda returns a widget's form row, or -1 when the widget is not placed in the form.
        const auto row = [form](QWidget* widget) {
            int at = -1;
            QFormLayout::ItemRole role{};
            form->getWidgetPosition(widget, &at, &role);
            return at;
        };
        const int keepRow = row(child<QCheckBox>(controls::kKeepLocation));
        // The theme row is located through its label, which comes right after the keep-location
        // row.
        QCOMPARE(row(child<QLabel>(controls::kThemeLabel)), keepRow + 1);
        QCOMPARE(row(grid), keepRow + 2);
        QCOMPARE(row(child<QCheckBox>(controls::kPictureDetails)), keepRow + 3);

        click(child<QCheckBox>(controls::kWebReady));
        struct Case {
            const char* theme;
            PictureGrid grid;
            bool ok;
            const char* expectedTheme;
            PictureGrid expectedGrid;
        };
        // In the second case the dialog is cancelled, so the model keeps "dark" and Boxes from the
        // first case.
        const Case cases[] = {
            {"dark", PictureGrid::Boxes, true, "dark", PictureGrid::Boxes},
            {"classic", PictureGrid::Rows, false, "dark", PictureGrid::Boxes}, // Cancel
            {"classic", PictureGrid::Boxes, true, "classic", PictureGrid::Boxes},
            {"dark", PictureGrid::Rows, true, "dark", PictureGrid::Rows},
        };
        for (const Case& c : cases) {
            openWebReadySettings();
            QCOMPARE(theme->currentData().toString().toStdString(), m_settings->theme());
            QCOMPARE(grid->currentData().toInt(), static_cast<int>(m_settings->pictureGrid()));
            // The theme is chosen by its key in the item data, and the layout by its enum value
            // converted to int.
            theme->setCurrentIndex(theme->findData(QString(c.theme)));
            grid->setCurrentIndex(grid->findData(static_cast<int>(c.grid)));
            pressWebReady(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            QCOMPARE(m_settings->theme(), std::string(c.expectedTheme));
            QCOMPARE(m_settings->pictureGrid(), c.expectedGrid);
        }

        // Values from elsewhere (a reopened project, the batch command) show when it opens:
        // a folder of one's own as an entry of its own, kept by OK, gone with the next theme.
        m_settings->setTheme("/home/someone/my theme");
        m_settings->setPictureGrid(PictureGrid::Boxes);
        openWebReadySettings();
        QCOMPARE(themesListed(),
                 QStringList({"classic", "dark", "modern", "/home/someone/my theme"}));
        QCOMPARE(theme->currentIndex(), 3);
        QCOMPARE(grid->currentText(), QString("In a grid of equal boxes"));
        pressWebReady(QDialogButtonBox::Ok);
        QCOMPARE(m_settings->theme(), std::string("/home/someone/my theme"));
        m_settings->setTheme("dark");
        openWebReadySettings();
        QCOMPARE(themesListed(), QStringList({"classic", "dark", "modern"}));
        // The key "dark" is displayed as "Dark".
        QCOMPARE(theme->currentText(), QString("Dark"));
        dialog->reject();
    }

    void webReadyDialogTakesOnlyAThemeFolderThatCanBeUsed() {
        auto* theme = child<QComboBox>(controls::kTheme);
        auto* chooseFolder = child<QPushButton>(controls::kThemeFolder);
        // A theme may leave out files (the classic theme's are used) but not name a part
        // that no page has.
        const fs::path own = m_dir->path() / "own theme";
        test::writeFile(own / "style.css", "body { color: teal; }");
        const fs::path broken = m_dir->path() / "broken";
        test::writeFile(broken / "page.html", "<p>{{nothing}}</p>");
        const QString ownPath = QString::fromStdString(own.string());
        click(child<QCheckBox>(controls::kWebReady));

        struct Case {
            QString chosen; // empty: Cancel
            bool ok;
            QString shown;
            std::size_t messages;
            const char* expectedTheme;
        };
        // Trace of the cases. The folder is shown and then cancelled, so the model stays "modern".
        // With no folder queued, the folder dialog returns nothing. The broken theme and the
        // missing folder are each refused with one more message, which makes two in all. The own
        // folder given with a trailing slash is stored without the slash.
        const Case cases[] = {
            {ownPath, false, ownPath, 0, "modern"},   // Cancel of the dialog keeps the model
            {QString(), true, "modern", 0, "modern"}, // Cancel of the folder keeps the list
            {QString::fromStdString(broken.string()), true, "modern", 1, "modern"},
            {QString::fromStdString((m_dir->path() / "missing").string()), true, "modern", 2,
             "modern"},
            {ownPath + "/", true, ownPath, 2, own.c_str()},
        };
        for (const Case& c : cases) {
            openWebReadySettings();
            // An empty chosen value queues no folder, so the folder dialog behaves as if it were
            // cancelled.
            if (!c.chosen.isEmpty()) {
                m_dialogs->folders.push_back(c.chosen);
            }
            click(chooseFolder);
            QCOMPARE(theme->currentData().toString(), c.shown);
            QCOMPARE(m_dialogs->messages.size(), c.messages);
            pressWebReady(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            QCOMPARE(m_settings->theme(), std::string(c.expectedTheme));
        }
        QVERIFY(m_dialogs->messages.back().text.contains("missing"));
        // The folder dialog starts in the theme folder shown, else in the home folder.
        QCOMPARE(m_dialogs->foldersOffered.front(), QDir::homePath());
        openWebReadySettings();
        click(chooseFolder);
        // Now that the model holds the own folder, the folder dialog starts in that folder.
        QCOMPARE(m_dialogs->foldersOffered.back(), ownPath);
        pressWebReady(QDialogButtonBox::Cancel);
    }

    void webReadyDialogChoosesTheLanguageAndFollowsAReopenedProject() {
        auto* dialog = child<WebReadyDialog>(controls::kWebReadyDialog);
        auto* language = child<QComboBox>(controls::kWebReadyLanguage);
        auto* problem = child<QLabel>(controls::kWebReadyLanguageProblem);
        QCOMPARE(child<QLabel>(controls::kWebReadyLanguageLabel)->buddy(), language);
        QCOMPARE(language->accessibleName(), QString("Language"));
        click(child<QCheckBox>(controls::kWebReady));
        openWebReadySettings();
        // The theme's languages, each by its own name; English unless chosen.
        QStringList names;
        // The list is read from the item texts, which are each language's name in that language.
        for (int i = 0; i < language->count(); ++i) {
            names << language->itemText(i);
        }
        QCOMPARE(names, QStringList({"Deutsch", "English", "Espa\u00f1ol", "Fran\u00e7ais",
                                     "Italiano", "Nederlands", "Polski", "Portugu\u00eas"}));
        QCOMPARE(language->currentText(), QString("English"));
        language->setCurrentIndex(language->findText("Deutsch"));
        pressWebReady(QDialogButtonBox::Ok);
        // The model stores the language code, not the name shown.
        QCOMPARE(m_settings->language(), std::string("de"));
        openWebReadySettings();
        QCOMPARE(language->currentText(), QString("Deutsch"));
        // Polish is chosen by its code in the item data and then cancelled, so the model keeps
        // "de".
        language->setCurrentIndex(language->findData(QString("pl")));
        pressWebReady(QDialogButtonBox::Cancel);
        QCOMPARE(m_settings->language(), std::string("de"));

        // A reopened project brings its own language; the dialog shows it.
        reopenProjectWithOptions("trip", "web-ready=yes\nlanguage=fr\n");
        QCOMPARE(m_settings->language(), std::string("fr"));
        openWebReadySettings();
        QCOMPARE(language->currentText(), QString("Fran\u00e7ais"));
        dialog->reject();

        // One the theme has no words for is shown as it is, and OK says which there are.
        m_settings->setLanguage("xx");
        openWebReadySettings();
        QCOMPARE(language->currentText(), QString("xx"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(dialog->isVisible());
        QVERIFY(problem->isVisible());
        QVERIFY(problem->text().contains("de (Deutsch)"));
        QCOMPARE(language->accessibleDescription(), problem->text());
        QCOMPARE(m_settings->language(), std::string("xx"));
        language->setCurrentIndex(language->findData(QString("nl")));
        pressWebReady(QDialogButtonBox::Ok);
        QCOMPARE(m_settings->language(), std::string("nl"));
        QVERIFY(!problem->isVisible());
    }

    void webReadyDialogKeysAndNamesAreItsOwn() {
        auto* dialog = child<WebReadyDialog>(controls::kWebReadyDialog);
        QStringList keys;
        // The access keys of every label and button in the dialog are collected. The dialog's
        // children exist whether or not it is shown.
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            keys << accessKey(label->text());
        }
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            keys << accessKey(button->text());
        }
        // Controls without an access key give an empty string, and these are dropped before the
        // duplicate check.
        keys.removeAll(QString());
        // A set the same size as the list means no access key is used twice.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());

        click(child<QCheckBox>(controls::kWebReady));
        openWebReadySettings();
        // Every control a screen reader reaches has a name of its own.
        QVERIFY2(test::accessProblems(*dialog).isEmpty(),
                 qPrintable(test::accessProblems(*dialog).join("\n")));
        // The dialog must be the active window for Alt key clicks to reach it.
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        const std::pair<Qt::Key, const char*> reached[] = {
            {Qt::Key_E, controls::kTheme},
            {Qt::Key_L, controls::kPictureGrid},
        };
        // Alt+E must move focus to the theme list and Alt+L to the layout list, checked by each
        // control's object name.
        for (const auto& [key, name] : reached) {
            QTest::keyClick(dialog, key, Qt::AltModifier);
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString(name));
        }
        // Alt+R must open the folder dialog exactly once; that is seen as one folder offered.
        QTest::keyClick(dialog, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(m_dialogs->foldersOffered.size(), std::size_t(1));
        dialog->reject();
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::WindowWebReadyDialogTest)
#include "window_web_ready_dialog_test.moc"
