#include "qt_run_host.h"

#include "dialog_service.h"
#include "hyperlink_picker.h"
#include "main_window.h"
#include "qt_text.h"
#include "run_display.h"

namespace vistrel {

QtRunHost::QtRunHost(MainWindow& window, RunDisplay& display)
    : m_window(window), m_display(display) {}

bool QtRunHost::askYesNo(const Question& question) {
    return m_window.dialogs().askYesNo(&m_window, fromStd(question.text), fromStd(question.title));
}

void QtRunHost::showMessage(const std::string& text, const std::string& title) {
    m_window.dialogs().showMessage(&m_window, fromStd(text), fromStd(title));
}

std::string QtRunHost::promptText(const TextPrompt& prompt) {
    return m_window.dialogs().promptText(&m_window, prompt).toStdString();
}

PickerResult QtRunHost::showHyperlinkPicker() {
    return m_window.dialogs().runHyperlinkPicker(*m_window.hyperlinkPicker());
}

void QtRunHost::runStarted(const std::string& sourceFolder) {
    m_window.runStarted();
    m_window.hyperlinkPicker()->prepare(fromStd(sourceFolder));
}

void QtRunHost::previewsBegin() {
    m_display.beginPreviews();
}

void QtRunHost::pictureShown(const std::string& path) {
    m_display.showPreview(fromStd(path));
}

void QtRunHost::captionChanged(const std::string& caption) {
    m_display.setCaption(fromStd(caption));
}

void QtRunHost::storedLinkRead(const std::string& name) {
    m_window.hyperlinkPicker()->setLinkName(fromStd(name));
}

void QtRunHost::pagesStarted(int count) {
    m_display.beginPages(count);
}

void QtRunHost::picturePlaced(int number) {
    m_display.setPictureNumber(number);
}

void QtRunHost::webCopiesMade(int done, int total) {
    if (done == 1) {
        m_display.beginPages(total);
    }
    m_display.setPictureNumber(done);
}

void QtRunHost::runEnded(const std::string& tocPath) {
    m_window.runEnded(fromStd(tocPath));
}

} // namespace vistrel
