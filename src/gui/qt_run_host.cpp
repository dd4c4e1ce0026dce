/*
 * Carries a run's calls, which may come from another thread, over to the window. Questions,
 * prompts and the link picker run synchronously on the context object's thread through
 * onWindowThread, and each first waits until pending previews are delivered. Display updates are
 * posted instead, and the caller does not wait for them. Preview requests go to m_previews, which
 * decodes at the display's preview size and posts each image to showPreview.
 */
#include "qt_run_host.h"

#include "dialog_service.h"
#include "hyperlink_picker.h"
#include "main_window.h"
#include "main_window_form.h"
#include "qt_text.h"
#include "run_display.h"

#include <QLabel>
#include <QThread>

namespace vistrel {

QtRunHost::QtRunHost(MainWindow& window, RunDisplay& display, QObject& context)
    : m_window(window), m_display(display), m_context(context),
      m_previews(display.previewSize(), [this](const QString& path, const QImage& image) {
          post([this, path, image] { m_display.showPreview(path, image); });
      }) {}

template <typename Call> auto QtRunHost::onWindowThread(Call call) {
    using Result = decltype(call());
    // On the window thread the call runs directly, since a blocking queued call to one's own
    // thread would deadlock.
    if (QThread::currentThread() == m_context.thread()) {
        return call();
    }
    if constexpr (std::is_void_v<Result>) {
        // Blocks the calling thread until the call has run on the context's thread.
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
    // Returns at once; calls queued to the same context run later, in the order they were posted.
    QMetaObject::invokeMethod(&m_context, std::move(call), Qt::QueuedConnection);
}

bool QtRunHost::askYesNo(const Question& question) {
    // A question about a picture is asked with that picture in view.
    m_previews.waitUntilDelivered();
    // Capturing question by reference works because onWindowThread does not return until the call
    // has run.
    return onWindowThread([this, &question] {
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
    return onWindowThread(
        [this, &prompt] { return m_window.dialogs().promptText(&m_window, prompt).toStdString(); });
}

PickerResult QtRunHost::showHyperlinkPicker() {
    m_previews.waitUntilDelivered();
    return onWindowThread(
        [this] { return m_window.dialogs().runHyperlinkPicker(*m_window.hyperlinkPicker()); });
}

void QtRunHost::runStarted(const std::string& sourceFolder) {
    onWindowThread([this, &sourceFolder] {
        m_window.runStarted();
        // The window's own start comes before the picker is pointed at the source folder.
        m_window.hyperlinkPicker()->prepare(fromStd(sourceFolder));
    });
}

void QtRunHost::previewsBegin() {
    post([this] { m_display.beginPreviews(); });
}

void QtRunHost::collectionProgress(int done, int listed) {
    post([this, done, listed] {
        // The first progress event also brings up the count line with the listed total; later
        // events only change the number.
        if (done == 1) {
            m_display.beginPages(listed);
        }
        m_display.setPictureNumber(done);
    });
}

void QtRunHost::pictureShown(const std::string& path) {
    m_previews.request(fromStd(path));
}

void QtRunHost::captionChanged(const std::string& caption) {
    // The caption is converted into the init-capture, so the queued call holds its own QString
    // rather than a reference to the caller's string.
    post([this, caption = fromStd(caption)] { m_display.setCaption(caption); });
}

void QtRunHost::storedLinkRead(const std::string& name) {
    post([this, name = fromStd(name)] { m_window.hyperlinkPicker()->setLinkName(name); });
}

void QtRunHost::pagesStarted(int count) {
    post([this, count] { m_display.beginPages(count); });
}

void QtRunHost::picturePlaced(int number) {
    post([this, number] { m_display.setPictureNumber(number); });
}

void QtRunHost::webCopiesMade(int done, int total) {
    post([this, done, total] {
        // As with collection progress, the first copy brings up the count line with the total.
        if (done == 1) {
            m_display.beginPages(total);
        }
        m_display.setPictureNumber(done);
    });
}

} // namespace vistrel
