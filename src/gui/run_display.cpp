#include "run_display.h"

#include "help_pane.h"
#include "main_window_form.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

namespace vistrel {

RunDisplay::RunDisplay(const MainWindowForm& form, HelpPane& help) : m_form(form), m_help(help) {}

void RunDisplay::show() {
    m_form.previewLabel()->show();
    m_form.previewCaptionLabel()->show();
}

void RunDisplay::beginPreviews() {
    m_help.hide();
}

void RunDisplay::showPreview(const QString& path) {
    // Decoding at the display's size keeps large photos quick; a picture that cannot be
    // decoded shows its name instead and the run goes on.
    QLabel* preview = m_form.previewLabel();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize box = preview->size();
    if (reader.canRead()) {
        reader.setScaledSize(reader.size().scaled(box, Qt::KeepAspectRatio));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        preview->setPixmap(QPixmap());
        preview->setText("cannot display " + QFileInfo(path).fileName());
    } else {
        preview->setPixmap(QPixmap::fromImage(image));
    }
    // The run holds the event loop: paint now.
    preview->repaint();
}

void RunDisplay::setCaption(const QString& caption) {
    m_form.previewCaptionLabel()->setText(caption);
    m_form.previewCaptionLabel()->repaint();
}

void RunDisplay::beginPages(int count) {
    m_help.hide();
    for (QLabel* label : {m_form.processingLabel(), m_form.pictureNumberLabel(), m_form.ofLabel(),
                          m_form.pictureCountLabel()}) {
        label->show();
    }
    m_form.pictureCountLabel()->setText(QString::number(count));
    m_form.pictureCountLabel()->repaint();
}

void RunDisplay::setPictureNumber(int number) {
    m_form.pictureNumberLabel()->setText(QString::number(number));
    m_form.pictureNumberLabel()->repaint();
}

} // namespace vistrel
