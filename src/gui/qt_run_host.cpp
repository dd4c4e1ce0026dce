#include "qt_run_host.h"

#include "dialog_service.h"
#include "hyperlink_picker.h"
#include "main_window.h"

namespace vistrel {

namespace {

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QtRunHost::QtRunHost(MainWindow& window) : m_window(window) {}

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
    m_window.hideSettingsControls();
    m_window.hyperlinkPicker()->prepare(fromStd(sourceFolder));
}

void QtRunHost::previewsBegin() {
    m_window.hideHelpPane();
}

void QtRunHost::pictureShown(const std::string& path) {
    m_window.showPreview(fromStd(path));
}

void QtRunHost::captionChanged(const std::string& caption) {
    m_window.setCaptionText(fromStd(caption));
}

void QtRunHost::storedLinkRead(const std::string& name) {
    m_window.hyperlinkPicker()->setLinkName(fromStd(name));
}

void QtRunHost::pagesStarted(int count) {
    m_window.hideHelpPane();
    m_window.showProgressLine();
    m_window.setProgressCount(count);
}

void QtRunHost::picturePlaced(int number) {
    m_window.setProgressNumber(number);
}

void QtRunHost::runEnded(const std::string& tocPath) {
    if (!tocPath.empty()) {
        m_window.openResult(fromStd(tocPath));
    }
    m_window.endProgram();
}

} // namespace vistrel
