#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vistrel {

class DialogService;
class GenerationSettings;

// "Web-ready settings": the choices of web-ready galleries that most runs leave alone, in
// the batch options' order (display size, display copies' format, originals, keep location,
// theme, pictures' layout, picture details, web address, language). It shows the model's values
// each time it opens and writes them back on OK; they are kept with the gallery's options like
// every web-ready choice, and so come back when the project is reopened.
class WebReadyDialog : public QDialog {
    Q_OBJECT

public:
    // The shipped themes are read from appFolder; a theme folder of one's own is chosen
    // through dialogs.
    WebReadyDialog(GenerationSettings& settings, DialogService& dialogs, const QString& appFolder,
                   QWidget* parent);

    // The display sizes offered, in pixels of the long edge.
    static constexpr int kDisplaySizes[] = {1024, 1600, 2048, 2560};

    // Shows the model's values.
    void showSettings();
    // Writes the values shown into the model; false, writing nothing and saying why beside
    // the field, while the web address is not one.
    bool applySettings();

signals:
    // The dialog's Help button.
    void helpWanted();

private:
    void addLookRows(QFormLayout& form);
    void addLanguageRow(QFormLayout& form);
    void showKeepLocation();
    // Selects theme in the list, as an entry of its own when it is no shipped theme.
    void showTheme(const QString& theme);
    // Asks for a theme folder and selects it when it holds a theme that can be used.
    void chooseThemeFolder();
    // Lists the languages of the theme chosen and selects language among them, as an entry
    // of its own when the theme has no words for it.
    void showLanguages(const QString& language);
    // Says beside the list why the language chosen cannot be used; false when it can.
    bool showLanguageProblem();

    GenerationSettings& m_settings;
    DialogService& m_dialogs;
    QString m_appFolder;
    int m_shippedThemeCount = 0;
    QComboBox* m_displaySize = nullptr;
    QComboBox* m_webFormat = nullptr;
    QCheckBox* m_publishOriginals = nullptr;
    QCheckBox* m_keepLocation = nullptr;
    QComboBox* m_theme = nullptr;
    QPushButton* m_themeFolder = nullptr;
    QComboBox* m_language = nullptr;
    QLabel* m_languageProblem = nullptr;
    QComboBox* m_pictureGrid = nullptr;
    QCheckBox* m_pictureDetails = nullptr;
    QLineEdit* m_baseUrl = nullptr;
    QLabel* m_baseUrlProblem = nullptr;
};

} // namespace vistrel
