/*
 * Binds the background and text-colour settings to the form's sample. Each tile is loaded scaled
 * to its box and, when clicked, sets the background and redraws the sample. The colour button
 * updates the text colour and repaints the sample. The picker is created on first open, and
 * m_pickerState tracks it: Open while shown, PathWaiting after Done with a path, and Closed
 * otherwise. backgroundChanged does nothing while the modify option is on; otherwise it reloads
 * the sample or hands a waiting picker path to the settings.
 */
#include "settings/background_panel.h"

#include "bridge/qt_text.h"
#include "pickers/background_picker.h"
#include "pickers/dialog_service.h"
#include "run/generation_settings.h"
#include "shell/clickable_label.h"
#include "shell/main_window_form.h"

#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vistrel {

BackgroundPanel::BackgroundPanel(GenerationSettings& settings, DialogService& dialogs,
                                 const MainWindowForm& form, const QString& appFolder,
                                 QWidget& window)
    : m_settings(settings), m_dialogs(dialogs), m_form(form), m_window(window) {
    for (const BackgroundTile& tile : m_form.backgroundTiles()) {
        const QString path = pathInFolder(appFolder, tile.picture);
        QImageReader reader(path);
        reader.setScaledSize(tile.box->size());
        // A tile whose picture cannot be read gets an empty pixmap.
        tile.box->setPixmap(QPixmap::fromImage(reader.read()));
        connect(tile.box, &ClickableLabel::clicked, this, [this, path] { chooseTile(path); });
    }
    m_form.sampleTextLabel()->setStyleSheet("color: black; background: transparent;");
    connect(m_form.textColorButton(), &QPushButton::clicked, this, &BackgroundPanel::chooseColor);
    connect(m_form.backgroundBrowserButton(), &QPushButton::clicked, this,
            &BackgroundPanel::openPicker);
}

BackgroundPanel::~BackgroundPanel() {
    // The picker is a window of its own, without a parent to take it along.
    delete m_picker;
}

void BackgroundPanel::openPicker() {
    if (m_picker == nullptr) {
        m_picker = new BackgroundPicker();
        // The connection is made once, together with the picker itself, so reopening adds no
        // second handler.
        connect(m_picker, &BackgroundPicker::done, this, [this](const QString& path) {
            // Done with nothing chosen keeps the background.
            if (path.trimmed().isEmpty()) {
                m_pickerState = PickerState::Closed;
                return;
            }
            m_pickerPath = path;
            m_pickerState = PickerState::PathWaiting;
            // While the modify option is on, backgroundChanged returns early, so the state stays
            // PathWaiting until a later change.
            backgroundChanged();
        });
    }
    m_pickerState = PickerState::Open;
    // The picker opens at the path the last Done left, or at the path first set by setPickerPath.
    m_picker->open(m_pickerPath, fromStd(m_settings.background()));
}

void BackgroundPanel::hidePicker() {
    if (m_picker != nullptr) {
        m_picker->hide();
    }
}

void BackgroundPanel::backgroundChanged() {
    if (m_settings.modifyExisting() == Choice::On) {
        return;
    }
    // While the picker is open, typing changes only the text.
    if (m_pickerState == PickerState::Closed) {
        loadSample(fromStd(m_settings.background()));
    } else if (m_pickerState == PickerState::PathWaiting) {
        m_pickerState = PickerState::Closed;
        const QString path = m_pickerPath;
        // A path equal to the setting loads the sample directly; only a different path is written
        // to the settings.
        if (fromStd(m_settings.background()) == path) {
            loadSample(path);
        } else {
            m_settings.setBackground(path.toStdString());
        }
    }
}

void BackgroundPanel::loadSample(const QString& path) {
    // Cut off at the sample's edges; a text that names no picture (a path still being
    // typed) leaves the sample empty.
    QImageReader reader(path);
    // An empty path skips the read and leaves the sample without a picture.
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    m_form.sampleLabel()->setPixmap(QPixmap::fromImage(image));
    showTextColor();
}

void BackgroundPanel::showTextColor() {
    // QColor::name gives the "#rrggbb" form, and the transparent background lets the sample
    // picture show behind the text.
    m_form.sampleTextLabel()->setStyleSheet(
        QString("color: %1; background: transparent;")
            .arg(colorFromValue(m_settings.textColor()).name()));
}

void BackgroundPanel::chooseTile(const QString& path) {
    m_settings.setBackground(path.toStdString());
    loadSample(path);
}

void BackgroundPanel::chooseColor() {
    if (const auto chosen = m_dialogs.chooseColor(&m_window, m_settings.textColor())) {
        m_settings.setTextColor(*chosen);
        // The sample is reloaded from the edit box's text rather than the setting, so it matches
        // what the box shows.
        loadSample(m_form.backgroundEdit()->text());
    }
}

} // namespace vistrel
