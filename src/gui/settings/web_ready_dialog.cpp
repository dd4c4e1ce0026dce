/*
 * Builds the dialog for the web-ready options and moves them between the model and its controls.
 * showSettings fills every control from the model. OK calls applySettings, which writes to the
 * model only after the web address and the language pass their checks, and the dialog closes only
 * then. The theme list holds the shipped themes plus at most one more entry, either the model's
 * theme or a chosen folder. The language list is rebuilt from whichever theme is selected, so the
 * theme must be shown before the languages. A chosen theme folder is loaded first and refused with
 * a message if loading fails.
 */
#include "settings/web_ready_dialog.h"

#include "common/choice_words.h"
#include "common/chosen_theme_folders.h"
#include "common/run_error.h"
#include "common/site_address.h"
#include "pickers/dialog_service.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"
#include "run/generation_settings.h"
#include "shell/accessible_names.h"
#include "shell/control_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace vistrel {

namespace {

// Capitalises only the first character for the list, while the item's data keeps the name as
// shipped, which is what the model stores; an empty name stays empty.
QString shippedThemeLabel(const std::string& name) {
    QString label = QString::fromStdString(name);
    if (!label.isEmpty()) {
        label[0] = label[0].toUpper();
    }
    return label;
}

} // namespace

WebReadyDialog::WebReadyDialog(GenerationSettings& settings, DialogService& dialogs,
                               const QString& appFolder, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_dialogs(dialogs), m_appFolder(appFolder) {
    setObjectName(controls::kWebReadyDialog);
    setWindowTitle("Web-ready settings");
    // Laid out by Qt, unlike the window: it grows with any font.
    auto* form = new QFormLayout;
    m_displaySize = new QComboBox(this);
    m_displaySize->setObjectName(controls::kDisplaySize);
    // Each size is its item's data, which showSettings looks up with findData and applySettings
    // reads back as an int.
    for (const int size : kDisplaySizes) {
        m_displaySize->addItem(QString("%1 pixels").arg(size), size);
    }
    m_displaySize->setToolTip("The long edge of the display copies shown on the pages");
    auto* sizeLabel = new QLabel("&Display size:", this);
    sizeLabel->setObjectName(controls::kDisplaySizeLabel);
    sizeLabel->setBuddy(m_displaySize);
    form->addRow(sizeLabel, m_displaySize);

    m_webFormat = new QComboBox(this);
    m_webFormat->setObjectName(controls::kWebFormat);
    for (const ChoiceWord<WebFormat>& format : kWebFormatWords) {
        // Items carry the WebFormat as an int, so the list's order need not match the enum's.
        m_webFormat->addItem(format.label, static_cast<int>(format.value));
    }
    m_webFormat->setToolTip(
        "The file format of the display copies: JPEG for any browser, WebP "
        "a little smaller, AVIF smallest but slow to make. Thumbnails are WebP.");
    auto* formatLabel = new QLabel("Display copies' &format:", this);
    formatLabel->setObjectName(controls::kWebFormatLabel);
    formatLabel->setBuddy(m_webFormat);
    form->addRow(formatLabel, m_webFormat);

    m_publishOriginals = new QCheckBox("P&ublish originals", this);
    m_publishOriginals->setObjectName(controls::kPublishOriginals);
    m_publishOriginals->setToolTip(
        "Also publish each full-size original, linked from its display copy. Originals carry "
        "the place they were taken and camera serial numbers.");
    form->addRow(m_publishOriginals);
    m_keepLocation = new QCheckBox("&Keep the place taken in originals", this);
    m_keepLocation->setObjectName(controls::kKeepLocation);
    m_keepLocation->setToolTip("Published originals keep their GPS position; without this it is "
                               "removed from them");
    form->addRow(m_keepLocation);
    addLookRows(*form);
    m_pictureDetails = new QCheckBox("Picture de&tails", this);
    m_pictureDetails->setObjectName(controls::kPictureDetails);
    m_pictureDetails->setToolTip("Show the camera, lens, focal length, exposure, ISO and date "
                                 "taken of each picture; never the place or serial numbers");
    form->addRow(m_pictureDetails);
    m_baseUrl = new QLineEdit(this);
    m_baseUrl->setObjectName(controls::kBaseUrl);
    m_baseUrl->setPlaceholderText("https://example.org/photos/");
    m_baseUrl->setToolTip("Where the gallery will be published: its pages then name their own "
                          "address for sharing, and sitemap.xml lists them. Empty: none.");
    auto* baseUrlLabel = new QLabel("&Web address of the gallery:", this);
    baseUrlLabel->setBuddy(m_baseUrl);
    form->addRow(baseUrlLabel, m_baseUrl);
    m_baseUrlProblem = new QLabel(this);
    m_baseUrlProblem->setObjectName(controls::kBaseUrlProblem);
    m_baseUrlProblem->setWordWrap(true);
    m_baseUrlProblem->hide();
    form->addRow(m_baseUrlProblem);
    // Must follow addLookRows: the language row connects to m_theme and lists the languages of the
    // selected theme.
    addLanguageRow(*form);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(controls::kWebReadyOk);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(controls::kWebReadyCancel);
    buttons->button(QDialogButtonBox::Help)->setObjectName(controls::kWebReadyHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    nameForScreenReaders(*this, {
                                    {controls::kDisplaySize, "Display size"},
                                    {controls::kWebFormat, "Display copies' format"},
                                    {controls::kPublishOriginals, "Publish originals"},
                                    {controls::kKeepLocation, "Keep the place taken in originals"},
                                    {controls::kTheme, "Theme"},
                                    {controls::kThemeFolder, "Choose a theme folder"},
                                    {controls::kWebReadyLanguage, "Language"},
                                    {controls::kPictureGrid, "Pictures laid out"},
                                    {controls::kPictureDetails, "Picture details"},
                                    {controls::kBaseUrl, "Web address of the gallery"},
                                });
    // toggled, unlike clicked, also fires when showSettings checks the box, so the place box
    // follows either way. It fires only on a change, which is why showSettings also calls
    // showKeepLocation itself.
    connect(m_publishOriginals, &QCheckBox::toggled, this, &WebReadyDialog::showKeepLocation);
    // On failure the dialog stays open, with the problem shown and the focus on the field at
    // fault.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (applySettings()) {
            accept();
        }
    });
    // Cancel closes without touching the model, since only applySettings writes to it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &WebReadyDialog::helpWanted);
}

void WebReadyDialog::addLookRows(QFormLayout& form) {
    m_theme = new QComboBox(this);
    m_theme->setObjectName(controls::kTheme);
    for (const std::string& name : shippedThemes(m_appFolder.toStdString())) {
        m_theme->addItem(shippedThemeLabel(name), QString::fromStdString(name));
    }
    // Recorded before any extra theme is added, so showTheme can strip every entry past the
    // shipped ones.
    m_shippedThemeCount = m_theme->count();
    // A folder's path may be long: the list keeps its width and the tooltip shows it whole.
    m_theme->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_theme->setMinimumContentsLength(16);
    m_theme->setToolTip("The look of the pages: a shipped theme, or a folder of one's own "
                        "with page templates, style.css and scripts");
    m_themeFolder = new QPushButton("Choose folde&r...", this);
    m_themeFolder->setObjectName(controls::kThemeFolder);
    m_themeFolder->setToolTip("Use a theme of one's own, made from a copy of a shipped one");
    auto* themeRow = new QHBoxLayout;
    themeRow->addWidget(m_theme, 1);
    themeRow->addWidget(m_themeFolder);
    auto* themeLabel = new QLabel("Th&eme:", this);
    themeLabel->setObjectName(controls::kThemeLabel);
    themeLabel->setBuddy(m_theme);
    form.addRow(themeLabel, themeRow);
    connect(m_themeFolder, &QPushButton::clicked, this, &WebReadyDialog::chooseThemeFolder);

    m_pictureGrid = new QComboBox(this);
    m_pictureGrid->setObjectName(controls::kPictureGrid);
    for (const ChoiceWord<PictureGrid>& grid : kGridWords) {
        m_pictureGrid->addItem(grid.label, static_cast<int>(grid.value));
    }
    m_pictureGrid->setToolTip("Rows keep each picture's shape and fill the width; boxes line "
                              "the pictures up in columns");
    auto* gridLabel = new QLabel("Pictures &laid out:", this);
    gridLabel->setObjectName(controls::kPictureGridLabel);
    gridLabel->setBuddy(m_pictureGrid);
    form.addRow(gridLabel, m_pictureGrid);
}

void WebReadyDialog::addLanguageRow(QFormLayout& form) {
    // Listed by their own names: a visitor's language is found by one who speaks it.
    m_language = new QComboBox(this);
    m_language->setObjectName(controls::kWebReadyLanguage);
    m_language->setToolTip("The language of the pages' words (Previous, Next, Download, the "
                           "dates): the languages the theme has words for");
    auto* languageLabel = new QLabel("Lan&guage:", this);
    languageLabel->setObjectName(controls::kWebReadyLanguageLabel);
    languageLabel->setBuddy(m_language);
    form.addRow(languageLabel, m_language);
    m_languageProblem = new QLabel(this);
    m_languageProblem->setObjectName(controls::kWebReadyLanguageProblem);
    m_languageProblem->setWordWrap(true);
    m_languageProblem->hide();
    form.addRow(m_languageProblem);
    // Another theme may have other languages.
    connect(m_theme, &QComboBox::currentIndexChanged, this,
            [this] { showLanguages(m_language->currentData().toString()); });
}

void WebReadyDialog::showSettings() {
    // A size from elsewhere (the batch command) is shown as it is.
    int index = m_displaySize->findData(m_settings.displaySize());
    // A size the list lacks is appended under its own label and selected. That entry is not
    // removed afterwards, so later calls find it.
    if (index < 0) {
        m_displaySize->addItem(QString("%1 pixels").arg(m_settings.displaySize()),
                               m_settings.displaySize());
        index = m_displaySize->count() - 1;
    }
    m_displaySize->setCurrentIndex(index);
    // A format the list lacks makes findData return -1, which max turns into the first entry; the
    // grid below is handled the same way.
    m_webFormat->setCurrentIndex(
        std::max(m_webFormat->findData(static_cast<int>(m_settings.webFormat())), 0));
    m_publishOriginals->setChecked(m_settings.publishOriginals());
    m_keepLocation->setChecked(m_settings.keepLocation());
    // The theme is shown first because showLanguages lists the words of the selected theme.
    // Selecting the theme may already rebuild the language list with the old selection, and the
    // next line rebuilds it with the model's language.
    showTheme(QString::fromStdString(m_settings.theme()));
    showLanguages(QString::fromStdString(m_settings.language()));
    m_pictureGrid->setCurrentIndex(
        std::max(m_pictureGrid->findData(static_cast<int>(m_settings.pictureGrid())), 0));
    m_pictureDetails->setChecked(m_settings.pictureDetails());
    m_baseUrl->setText(QString::fromStdString(m_settings.baseUrl()));
    m_baseUrlProblem->hide();
    // Called directly because toggled does not fire when the box keeps its state.
    showKeepLocation();
}

bool WebReadyDialog::applySettings() {
    // Surrounding spaces are dropped before both the check and the store, so an address of only
    // spaces counts as none.
    const std::string baseUrl = m_baseUrl->text().trimmed().toStdString();
    // An empty address means no address and is not checked. Any other address with a problem stops
    // OK before anything is written.
    if (const std::string problem = siteAddressProblem(baseUrl);
        !baseUrl.empty() && !problem.empty()) {
        const QString text = QString::fromStdString("The web address " + problem + ".");
        m_baseUrlProblem->setText(text);
        m_baseUrlProblem->show();
        // Heard as well as seen: the field says what is wrong with it.
        m_baseUrl->setAccessibleDescription(text);
        m_baseUrl->setFocus();
        return false;
    }
    m_baseUrlProblem->hide();
    m_baseUrl->setAccessibleDescription({});
    // The language is checked only after the address passes, so only one field at a time shows a
    // problem and takes the focus.
    if (showLanguageProblem()) {
        return false;
    }
    // The writes start only after both checks pass, so a refused OK leaves the model as it was.
    m_settings.setLanguage(m_language->currentData().toString().toStdString());
    m_settings.setPictureDetails(m_pictureDetails->isChecked());
    m_settings.setBaseUrl(baseUrl);
    m_settings.setDisplaySize(m_displaySize->currentData().toInt());
    m_settings.setWebFormat(static_cast<WebFormat>(m_webFormat->currentData().toInt()));
    m_settings.setPublishOriginals(m_publishOriginals->isChecked());
    // Keeping the place is stored only together with published originals: with originals off it is
    // stored as off, whatever the disabled box shows.
    m_settings.setKeepLocation(m_publishOriginals->isChecked() && m_keepLocation->isChecked());
    // A theme left as it was keeps what is known of where it came from.
    if (const std::string theme = m_theme->currentData().toString().toStdString();
        theme != m_settings.theme()) {
        m_settings.setTheme(theme);
    }
    m_settings.setPictureGrid(static_cast<PictureGrid>(m_pictureGrid->currentData().toInt()));
    return true;
}

void WebReadyDialog::showTheme(const QString& theme) {
    // Only the model's theme, or the folder just chosen, stands beside the shipped ones.
    while (m_theme->count() > m_shippedThemeCount) {
        m_theme->removeItem(m_theme->count() - 1);
    }
    // An empty theme shows as the default theme. Since the index is then either found or appended,
    // some entry is always selected.
    const QString shown = theme.isEmpty() ? QString(kDefaultTheme) : theme;
    int index = m_theme->findData(shown);
    if (index < 0) {
        // A theme from elsewhere (the batch command, a newer version) is shown as it is.
        m_theme->addItem(shown, shown);
        index = m_theme->count() - 1;
        m_theme->setItemData(index, shown, Qt::ToolTipRole);
    }
    m_theme->setCurrentIndex(index);
}

void WebReadyDialog::showLanguages(const QString& language) {
    // Blocked so that clearing and refilling the list emit no index-change signals from the
    // language box.
    const QSignalBlocker quiet(m_language);
    m_language->clear();
    // The languages come from the theme selected now, which is why showTheme must run first.
    const std::string theme = m_theme->currentData().toString().toStdString();
    for (const auto& [code, name] : webLanguageNames(theme, m_appFolder.toStdString())) {
        m_language->addItem(QString::fromStdString(name), QString::fromStdString(code));
    }
    // An empty language shows as the default. A language the theme lacks is appended by its code,
    // and OK then reports it through showLanguageProblem.
    const QString shown = language.isEmpty() ? QString(kDefaultLanguage) : language;
    int index = m_language->findData(shown);
    if (index < 0) {
        // A language from elsewhere (the gallery's options, the batch command) is shown as
        // it is; OK then says which there are.
        m_language->addItem(shown, shown);
        index = m_language->count() - 1;
    }
    m_language->setCurrentIndex(index);
    // A new list makes any earlier language problem stale, so the problem is hidden and its spoken
    // description cleared.
    m_languageProblem->hide();
    m_language->setAccessibleDescription({});
}

bool WebReadyDialog::showLanguageProblem() {
    QString problem;
    try {
        // Loads the selected language's words for the selected theme only to see whether that
        // works. SettingsError and RunError messages become the shown problem, and other
        // exceptions pass through. Returns true when there is a problem.
        WebWords::load(m_language->currentData().toString().toStdString(),
                       m_theme->currentData().toString().toStdString(), m_appFolder.toStdString());
    } catch (const SettingsError& error) {
        problem = QString::fromStdString(error.what());
    } catch (const RunError& error) {
        problem = QString::fromStdString(error.what());
    }
    m_languageProblem->setText(problem);
    m_languageProblem->setVisible(!problem.isEmpty());
    // Heard as well as seen.
    m_language->setAccessibleDescription(problem);
    if (!problem.isEmpty()) {
        m_language->setFocus();
    }
    return !problem.isEmpty();
}

void WebReadyDialog::chooseThemeFolder() {
    const QString current = m_theme->currentData().toString();
    // Starts browsing in the current theme's folder when the selection is a theme folder, and
    // otherwise in the home folder.
    const QString folder =
        m_dialogs.chooseFolder(this, "Choose a theme folder",
                               isThemeFolder(current.toStdString()) ? current : QDir::homePath());
    // An empty result is a cancelled choice, and the selection stays as it was.
    if (folder.isEmpty()) {
        return;
    }
    // Made absolute and cleaned, so the same folder chosen twice gives the same data, which
    // showTheme matches exactly.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // Told now rather than when the gallery is made.
    try {
        // A folder that fails to load is refused with a message and is neither remembered nor
        // shown.
        loadWebTheme(path.toStdString(), m_appFolder.toStdString());
    } catch (const RunError& error) {
        m_dialogs.showMessage(this, QString::fromStdString(error.what()), "Theme folder");
        return;
    }
    // Remembered only once it has loaded. showTheme then adds it beside the shipped themes and
    // selects it.
    rememberChosenThemeFolder(path.toStdString());
    showTheme(path);
}

void WebReadyDialog::showKeepLocation() {
    // Only published originals can keep a place.
    m_keepLocation->setEnabled(m_publishOriginals->isChecked());
}

} // namespace vistrel
