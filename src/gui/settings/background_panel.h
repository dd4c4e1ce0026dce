#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace vistrel {

class BackgroundPicker;
class DialogService;
class GenerationSettings;
class MainWindowForm;

// The web pages' background and text colour: the sample that shows them together, the
// four ready-made tiles, the colour button, and the background picker.
class BackgroundPanel : public QObject {
    Q_OBJECT

public:
    // Where the background picker stands. A path picked while the modify option is on
    // waits until the background may change again.
    enum class PickerState { Closed, Open, PathWaiting };
    Q_ENUM(PickerState)

    // window is the parent of the colour dialog.
    BackgroundPanel(GenerationSettings& settings, DialogService& dialogs,
                    const MainWindowForm& form, const QString& appFolder, QWidget& window);
    ~BackgroundPanel() override;

    PickerState pickerState() const { return m_pickerState; }
    // Where the picker opens the first time; after Done, the path picked.
    const QString& pickerPath() const { return m_pickerPath; }
    void setPickerPath(const QString& path) { m_pickerPath = path; }
    // Empty until first opened.
    BackgroundPicker* picker() const { return m_picker; }
    void openPicker();
    void hidePicker();

    // The reaction to a new background: the sample shows it, unless the modify option
    // holds it; a path waiting from the picker takes its place.
    void backgroundChanged();
    // The sample on that picture, at its natural size from the top left.
    void loadSample(const QString& path);
    void showTextColor();

private:
    void chooseTile(const QString& path);
    void chooseColor();

    GenerationSettings& m_settings;
    DialogService& m_dialogs;
    const MainWindowForm& m_form;
    QWidget& m_window;
    BackgroundPicker* m_picker = nullptr;
    PickerState m_pickerState = PickerState::Closed;
    QString m_pickerPath;
};

} // namespace vistrel
