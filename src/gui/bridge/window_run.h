#pragma once

#include "bridge/qt_run_host.h"
#include "run/gallery_run.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace vistrel {

class GenerationSettings;
class MainWindow;
class RunDisplay;

// One run started from the window. Its file work goes on a thread of its own, so that the
// window's thread only paints and asks; what the run hands over arrives through this object.
class WindowRun : public QObject {
    Q_OBJECT

public:
    // On the window's thread, once the run's thread is over: failure is empty when the run
    // ended without an exception; tocPath is the finished site's table of contents, if any.
    using Finished = std::function<void(std::exception_ptr failure, const QString& tocPath)>;

    WindowRun(MainWindow& window, RunDisplay& display, GenerationSettings& settings,
              const QString& appFolder);
    // A run still going is stopped and waited for.
    ~WindowRun() override;
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    void start(Finished finished);
    // The run stops after the file in hand.
    void requestStop() { m_host.requestStop(); }
    bool stopRequested() { return m_host.stopRequested(); }
    bool isRunning() const { return m_thread.joinable(); }

private:
    GenerationSettings& m_settings;
    QtRunHost m_host;
    GalleryRun m_run;
    Finished m_finished;
    std::atomic<bool> m_over = false;
    std::thread m_thread;
};

} // namespace vistrel
