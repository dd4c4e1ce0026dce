#pragma once

#include "generation_settings.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QWidget;

namespace vistrel {

class HelpPane;
class MainWindowForm;

// The newer choices, in the free band at the foot of the window so that no control moves:
// more picture types beside the three type boxes' choice, captions read from the pictures,
// the order, and whether a web-ready gallery publishes its originals. Bound to the model
// both ways, as the other controls are; BMP and HEIC, and the originals, are offered only
// with web-ready pictures.
class PictureOptionsRow : public QObject {
    Q_OBJECT

public:
    PictureOptionsRow(QWidget& window, GenerationSettings& settings, const MainWindowForm& form,
                      HelpPane& help);

    // Shows every value the model holds now.
    void showAll();

    QComboBox* moreKindsList() const { return m_moreKinds; }
    QCheckBox* captionsFromPicturesBox() const { return m_captionsFromPictures; }
    QComboBox* orderList() const { return m_order; }
    QCheckBox* publishOriginalsBox() const { return m_publishOriginals; }

private:
    void settingChanged(Setting which);
    void showKind();
    void showWebReadyKinds();
    void showPublishOriginals();

    GenerationSettings& m_settings;
    const MainWindowForm& m_form;
    HelpPane& m_help;
    QComboBox* m_moreKinds = nullptr;
    QCheckBox* m_captionsFromPictures = nullptr;
    QComboBox* m_order = nullptr;
    QCheckBox* m_publishOriginals = nullptr;
};

} // namespace vistrel
