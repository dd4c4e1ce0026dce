#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vistrel {

class GenerationSettings;

// "Web-ready settings": the choices of web-ready galleries that most runs leave alone, in
// the batch options' order (display size, display copies' format, originals, keep location,
// picture details, web address). It shows the model's values each time it opens and writes
// them back on OK; they are kept with the gallery's options like every web-ready choice, and
// so come back when the project is reopened.
class WebReadyDialog : public QDialog {
    Q_OBJECT

public:
    WebReadyDialog(GenerationSettings& settings, QWidget* parent);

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
    void showKeepLocation();

    GenerationSettings& m_settings;
    QComboBox* m_displaySize = nullptr;
    QComboBox* m_webFormat = nullptr;
    QCheckBox* m_publishOriginals = nullptr;
    QCheckBox* m_keepLocation = nullptr;
    QCheckBox* m_pictureDetails = nullptr;
    QLineEdit* m_baseUrl = nullptr;
    QLabel* m_baseUrlProblem = nullptr;
};

} // namespace vistrel
