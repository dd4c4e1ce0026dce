/*
 * Builds a form dialog over a GenerationSettings model that it holds by reference and edits
 * through two combo boxes and two check boxes. showSettings copies the model into the controls
 * before each showing. OK runs applySettings, which copies them back, and only then accepts.
 * Cancel rejects without writing, and Help only emits helpWanted. The keep-location box is enabled
 * only while publish-originals is checked, kept in step both by the toggled signal and by
 * showSettings.
 */
#include "web_ready_dialog.h"

#include "accessible_names.h"
#include "choice_words.h"
#include "control_names.h"
#include "generation_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vistrel {

WebReadyDialog::WebReadyDialog(GenerationSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName(controls::kWebReadyDialog);
    setWindowTitle("Web-ready settings");
    // Laid out by Qt, unlike the window: it grows with any font.
    auto* form = new QFormLayout;
    m_displaySize = new QComboBox(this);
    m_displaySize->setObjectName(controls::kDisplaySize);
    // Each item carries its size as data, so showSettings looks items up by number and
    // applySettings reads the number, never the text.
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
        // The enum is stored as an int so that findData and currentData can cast it both ways.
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
    // A row of a single widget spans both columns of the form.
    form->addRow(m_publishOriginals);
    m_keepLocation = new QCheckBox("&Keep the place taken in originals", this);
    m_keepLocation->setObjectName(controls::kKeepLocation);
    m_keepLocation->setToolTip("Published originals keep their GPS position; without this it is "
                               "removed from them");
    form->addRow(m_keepLocation);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(controls::kWebReadyOk);
    // Makes Enter press OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(controls::kWebReadyCancel);
    buttons->button(QDialogButtonBox::Help)->setObjectName(controls::kWebReadyHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The accessible names repeat the labels without their & shortcut markers.
    nameForScreenReaders(*this, {
                                    {controls::kDisplaySize, "Display size"},
                                    {controls::kWebFormat, "Display copies' format"},
                                    {controls::kPublishOriginals, "Publish originals"},
                                    {controls::kKeepLocation, "Keep the place taken in originals"},
                                });
    connect(m_publishOriginals, &QCheckBox::toggled, this, &WebReadyDialog::showKeepLocation);
    // The model is written before accept(), so it already holds the new values when the dialog's
    // accepted and finished signals fire.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        applySettings();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &WebReadyDialog::helpWanted);
}

void WebReadyDialog::showSettings() {
    // A size from elsewhere (the batch command) is shown as it is.
    int index = m_displaySize->findData(m_settings.displaySize());
    // A size not in kDisplaySizes, such as 1200, is appended as "1200 pixels" and selected. The
    // item then stays in the list for later openings.
    if (index < 0) {
        m_displaySize->addItem(QString("%1 pixels").arg(m_settings.displaySize()),
                               m_settings.displaySize());
        index = m_displaySize->count() - 1;
    }
    m_displaySize->setCurrentIndex(index);
    // findData gives -1 for a format the list lacks, and std::max turns that into the first item.
    m_webFormat->setCurrentIndex(
        std::max(m_webFormat->findData(static_cast<int>(m_settings.webFormat())), 0));
    m_publishOriginals->setChecked(m_settings.publishOriginals());
    m_keepLocation->setChecked(m_settings.keepLocation());
    // setChecked emits toggled only when the state changes, so the enabled state is synced here
    // directly.
    showKeepLocation();
}

void WebReadyDialog::applySettings() {
    m_settings.setDisplaySize(m_displaySize->currentData().toInt());
    m_settings.setWebFormat(static_cast<WebFormat>(m_webFormat->currentData().toInt()));
    m_settings.setPublishOriginals(m_publishOriginals->isChecked());
    // Keeping the place is stored as true only while originals are published, so a box left
    // checked but disabled keeps nothing.
    m_settings.setKeepLocation(m_publishOriginals->isChecked() && m_keepLocation->isChecked());
}

void WebReadyDialog::showKeepLocation() {
    // Only published originals can keep a place.
    m_keepLocation->setEnabled(m_publishOriginals->isChecked());
}

} // namespace vistrel
