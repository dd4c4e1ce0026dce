#include "bridge/window_run.h"

#include "bridge/qt_text.h"

#include <QCoreApplication>
#include <chrono>

namespace vistrel {

WindowRun::WindowRun(MainWindow& window, RunDisplay& display, GenerationSettings& settings,
                     const QString& appFolder)
    : m_settings(settings), m_host(window, display, *this),
      m_run(settings, m_host, appFolder.toStdString()) {}

WindowRun::~WindowRun() {
    if (!m_thread.joinable()) {
        return;
    }
    m_host.requestStop();
    // The run's thread may be waiting for an answer from this thread, which will not come:
    // dropping the request lets it go on, and it stops at the next file.
    while (!m_over) {
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_thread.join();
}

void WindowRun::start(Finished finished) {
    m_finished = std::move(finished);
    m_thread = std::thread([this] {
        std::exception_ptr failure;
        try {
            m_run.run();
        } catch (...) {
            failure = std::current_exception();
        }
        m_over = true;
        QMetaObject::invokeMethod(
            this,
            [this, failure] {
                m_thread.join();
                // The run worked on a copy: the window shows the values it ended with.
                m_settings.applyRunReport(m_run.report());
                m_finished(failure, fromStd(m_host.tocPath()));
            },
            Qt::QueuedConnection);
    });
}

} // namespace vistrel
