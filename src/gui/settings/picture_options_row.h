#pragma once

#include "run/generation_settings.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;

namespace vistrel {

class DialogService;
class HelpPane;
class MainWindowForm;
class WebReadyDialog;

// The newer choices, in the band at the foot of the window so that no classic control
// moves: more picture types beside the three type boxes' choice, albums from sub-folders,
// captions read from the pictures, the order, and the button to the web-ready settings.
// Bound to the model both ways, as the other controls are; BMP and HEIC, and the web-ready
// settings, are offered only with web-ready pictures.
class PictureOptionsRow : public QObject {
    Q_OBJECT

public:
    // The web-ready settings read the shipped themes from appFolder and ask through dialogs.
    PictureOptionsRow(QWidget& window, GenerationSettings& settings, const MainWindowForm& form,
                      HelpPane& help, DialogService& dialogs, const QString& appFolder);

    // Shows every value the model holds now.
    void showAll();

    QComboBox* moreKindsList() const { return m_moreKinds; }
    QCheckBox* captionsFromPicturesBox() const { return m_captionsFromPictures; }
    QComboBox* orderList() const { return m_order; }
    QCheckBox* albumsBox() const { return m_albums; }
    QCheckBox* videosBox() const { return m_videos; }
    QPushButton* webReadySettingsButton() const { return m_webReadySettings; }
    WebReadyDialog* webReadyDialog() const { return m_dialog; }
    // The web-ready settings button: the dialog opens on the model's values.
    void openWebReadySettings();
    void showVideos();

private:
    void settingChanged(Setting which);
    void showKind();
    void showWebReadyKinds();

    GenerationSettings& m_settings;
    const MainWindowForm& m_form;
    HelpPane& m_help;
    QComboBox* m_moreKinds = nullptr;
    QCheckBox* m_captionsFromPictures = nullptr;
    QComboBox* m_order = nullptr;
    QCheckBox* m_albums = nullptr;
    QCheckBox* m_videos = nullptr;
    QPushButton* m_webReadySettings = nullptr;
    WebReadyDialog* m_dialog = nullptr;
};

} // namespace vistrel
