#include "bridge/qt_run_host.h"

#include "bridge/qt_text.h"
#include "bridge/run_display.h"
#include "pickers/dialog_service.h"
#include "pickers/hyperlink_picker.h"
#include "shell/main_window.h"
#include "shell/main_window_form.h"

#include <QFileInfo>
#include <QLabel>
#include <QThread>

namespace vistrel {

namespace {

// While a question about a picture is open, the caption line under the picture names its
// file; the caption comes back when the question closes.
class NamedPicture {
public:
    NamedPicture(RunDisplay& display, const std::string& path) : m_display(display) {
        if (path.empty()) {
            return;
        }
        m_caption = display.caption();
        m_named = true;
        display.setCaption(QFileInfo(fromStd(path)).fileName());
    }
    ~NamedPicture() {
        if (m_named) {
            m_display.setCaption(m_caption);
        }
    }
    NamedPicture(const NamedPicture&) = delete;
    NamedPicture& operator=(const NamedPicture&) = delete;

private:
    RunDisplay& m_display;
    QString m_caption;
    bool m_named = false;
};

} // namespace

QtRunHost::QtRunHost(MainWindow& window, RunDisplay& display, QObject& context)
    : m_window(window), m_display(display), m_context(context),
      m_previews(display.previewSize(), [this](const QString& path, const QImage& image) {
          post([this, path, image] { m_display.showPreview(path, image); });
      }) {}

template <typename Call> auto QtRunHost::onWindowThread(Call call) {
    using Result = decltype(call());
    if (QThread::currentThread() == m_context.thread()) {
        return call();
    }
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(&m_context, std::move(call), Qt::BlockingQueuedConnection);
    } else {
        // Left as it is when the window goes away before it answers.
        Result result{};
        QMetaObject::invokeMethod(&m_context, std::move(call), Qt::BlockingQueuedConnection,
                                  &result);
        return result;
    }
}

template <typename Call> void QtRunHost::post(Call call) {
    QMetaObject::invokeMethod(&m_context, std::move(call), Qt::QueuedConnection);
}

bool QtRunHost::askYesNo(const Question& question) {
    // A question about a picture is asked with that picture in view, and its name.
    m_previews.waitUntilDelivered();
    return onWindowThread([this, &question] {
        const NamedPicture named(m_display, question.file);
        return m_window.dialogs().askYesNo(&m_window, fromStd(question.text),
                                           fromStd(question.title));
    });
}

void QtRunHost::showMessage(const std::string& text, const std::string& title) {
    onWindowThread([this, &text, &title] {
        m_window.dialogs().showMessage(&m_window, fromStd(text), fromStd(title));
    });
}

std::string QtRunHost::promptText(const TextPrompt& prompt) {
    m_previews.waitUntilDelivered();
    return onWindowThread([this, &prompt] {
        const NamedPicture named(m_display, m_shownPicture);
        return m_window.dialogs().promptText(&m_window, prompt).toStdString();
    });
}

PickerResult QtRunHost::showHyperlinkPicker() {
    m_previews.waitUntilDelivered();
    return onWindowThread(
        [this] { return m_window.dialogs().runHyperlinkPicker(*m_window.hyperlinkPicker()); });
}

void QtRunHost::runStarted(const std::string& sourceFolder) {
    onWindowThread([this, &sourceFolder] {
        m_window.runStarted();
        m_window.hyperlinkPicker()->prepare(fromStd(sourceFolder));
    });
}

void QtRunHost::previewsBegin() {
    post([this] { m_display.beginPreviews(); });
}

void QtRunHost::collectionProgress(int done, int listed) {
    progress(
        [done, listed](ProgressSteps& steps) { return steps.collectionProgress(done, listed); });
}

void QtRunHost::albumStarted(const std::string& albumPath) {
    progress([albumPath](ProgressSteps& steps) {
        steps.albumStarted(albumPath);
        return true;
    });
}

void QtRunHost::pictureShown(const std::string& path) {
    m_shownPicture = path;
    m_previews.request(fromStd(path));
}

void QtRunHost::pictureMade(const std::string& path) {
    // The preview follows the copies as they are made, however fast they come: the loader
    // keeps only the latest request.
    m_previews.request(fromStd(path));
    post([this, name = QFileInfo(fromStd(path)).fileName()] { m_display.setCaption(name); });
}

void QtRunHost::captionChanged(const std::string& caption) {
    post([this, caption = fromStd(caption)] { m_display.setCaption(caption); });
}

void QtRunHost::storedLinkRead(const std::string& name) {
    post([this, name = fromStd(name)] { m_window.hyperlinkPicker()->setLinkName(name); });
}

void QtRunHost::pagesStarted(int count) {
    progress([count](ProgressSteps& steps) { return steps.pagesStarted(count); });
}

void QtRunHost::picturePlaced(int number) {
    progress([number](ProgressSteps& steps) { return steps.picturePlaced(number); });
}

void QtRunHost::clipProgress(int clip, int clips, long long frames, long long totalFrames) {
    progress(
        [=](ProgressSteps& steps) { return steps.clipProgress(clip, clips, frames, totalFrames); });
}

void QtRunHost::webCopiesMade(int done, int total) {
    progress([done, total](ProgressSteps& steps) { return steps.webCopiesMade(done, total); });
}

void QtRunHost::pagesWritten(int done, int total) {
    progress([done, total](ProgressSteps& steps) { return steps.pagesWritten(done, total); });
}

void QtRunHost::progress(std::function<bool(ProgressSteps&)> event) {
    // The line lives on the window's thread; events from any thread queue up there in the
    // order they were sent, and the line drops any that would take it back.
    post([this, event = std::move(event)] { m_display.progress(event); });
}

} // namespace vistrel
