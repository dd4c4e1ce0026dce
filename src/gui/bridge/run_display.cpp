/*
 * Drives the run's widgets on the window's thread. Previews and captions go to labels on the form,
 * and progress events update a ProgressSteps line that is copied into four labels each time it
 * moves. resetProgress replaces the line with a fresh one for the next run.
 */
#include "bridge/run_display.h"

#include "bridge/qt_text.h"
#include "shell/accessible_names.h"
#include "shell/help_pane.h"
#include "shell/main_window_form.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace vistrel {

RunDisplay::RunDisplay(const MainWindowForm& form, HelpPane& help) : m_form(form), m_help(help) {}

void RunDisplay::show() {
    beginPreviews();
    m_form.previewCaptionLabel()->show();
    m_form.stopButton()->show();
}

void RunDisplay::beginPreviews() {
    // The preview takes the help pane's place at once rather than showing from behind it.
    m_help.hide();
    m_form.previewLabel()->show();
}

QSize RunDisplay::previewSize() const {
    return m_form.previewLabel()->size();
}

void RunDisplay::showPreview(const QString& path, const QImage& image) {
    // A picture that cannot be decoded shows its name instead, and the run goes on.
    QLabel* preview = m_form.previewLabel();
    if (image.isNull()) {
        preview->setPixmap(QPixmap());
        preview->setText("cannot display " + QFileInfo(path).fileName());
    } else {
        preview->setPixmap(QPixmap::fromImage(image));
    }
}

void RunDisplay::setCaption(const QString& caption) {
    m_form.previewCaptionLabel()->setText(caption);
}

QString RunDisplay::caption() const {
    return m_form.previewCaptionLabel()->text();
}

void RunDisplay::resetProgress(bool webReady) {
    m_steps = ProgressSteps(webReady);
}

void RunDisplay::progress(const std::function<bool(ProgressSteps&)>& event) {
    // An event that did not move the line, or a line still at no step, leaves the labels as they
    // are.
    if (!event(m_steps) || m_steps.step() == ProgressStep::None) {
        return;
    }
    // Repeated on each move; hiding and showing again changes nothing once done.
    beginPreviews();
    for (QLabel* label : {m_form.processingLabel(), m_form.pictureNumberLabel(), m_form.ofLabel(),
                          m_form.pictureCountLabel()}) {
        label->show();
    }
    m_form.processingLabel()->setText(fromStd(m_steps.stepName()));
    m_form.pictureNumberLabel()->setText(QString::number(m_steps.done()));
    m_form.pictureCountLabel()->setText(QString::number(m_steps.total()));
    // The screen reader gets the full text of the line, not only the step name.
    announceChange(m_form.processingLabel(), fromStd(m_steps.text()));
}

} // namespace vistrel
