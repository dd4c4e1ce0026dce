/*
 * Shows and updates the run's part of the shared form: the preview label and its caption, the Stop
 * button, and the "Processing n of count" line. The help pane is hidden when previews or page
 * counts begin. Apart from its references to the form and the help pane, it keeps no state.
 */
#include "run_display.h"

#include "help_pane.h"
#include "main_window_form.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace vistrel {

RunDisplay::RunDisplay(const MainWindowForm& form, HelpPane& help) : m_form(form), m_help(help) {}

void RunDisplay::show() {
    m_form.previewLabel()->show();
    m_form.previewCaptionLabel()->show();
    m_form.stopButton()->show();
}

void RunDisplay::beginPreviews() {
    m_help.hide();
}

QSize RunDisplay::previewSize() const {
    // The label's size at the time of asking, so previews are decoded to fit it as it is laid out.
    return m_form.previewLabel()->size();
}

void RunDisplay::showPreview(const QString& path, const QImage& image) {
    // A picture that cannot be decoded shows its name instead, and the run goes on.
    QLabel* preview = m_form.previewLabel();
    if (image.isNull()) {
        preview->setPixmap(QPixmap());
        // For example, an unreadable "a.heic" shows "cannot display a.heic".
        preview->setText("cannot display " + QFileInfo(path).fileName());
    } else {
        preview->setPixmap(QPixmap::fromImage(image));
    }
}

void RunDisplay::setCaption(const QString& caption) {
    m_form.previewCaptionLabel()->setText(caption);
}

void RunDisplay::beginPages(int count) {
    m_help.hide();
    for (QLabel* label : {m_form.processingLabel(), m_form.pictureNumberLabel(), m_form.ofLabel(),
                          m_form.pictureCountLabel()}) {
        label->show();
    }
    // Only the count is set here; the number shown is left to setPictureNumber.
    m_form.pictureCountLabel()->setText(QString::number(count));
}

void RunDisplay::setPictureNumber(int number) {
    m_form.pictureNumberLabel()->setText(QString::number(number));
}

} // namespace vistrel
