#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vistrel {

// Decodes a run's previews on a thread of its own, at the size they are shown, so that
// neither the run nor the window waits for large photos. Only the latest request waits:
// when pictures come faster than they decode, the ones in between are never decoded.
class PreviewLoader {
public:
    // deliver runs on the loader's thread with each decoded picture (a null image when it
    // cannot be decoded); it hands the image on to the window's thread.
    using Deliver = std::function<void(const QString& path, const QImage& image)>;

    PreviewLoader(QSize box, Deliver deliver);
    ~PreviewLoader();
    PreviewLoader(const PreviewLoader&) = delete;
    PreviewLoader& operator=(const PreviewLoader&) = delete;

    // Replaces any request not yet begun.
    void request(const QString& path);
    // Blocks until the latest request has been delivered: a question about a picture
    // waits for its preview.
    void waitUntilDelivered();

private:
    void work();

    QSize m_box;
    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QString m_pending;
    bool m_hasPending = false;
    bool m_busy = false;
    bool m_quit = false;
    // Set with m_quit: a decode under way gives up, so that the end of a run does not wait
    // for a preview nobody will see.
    std::atomic<bool> m_abandon = false;
    std::thread m_thread;
};

// The picture at path, scaled into box with its proportions kept and turned upright; the
// decoder scales while it decodes (JPEG decodes at 1/2, 1/4 or 1/8 straight away). Once
// abandon is set, the file reads as ended and the decode stops early.
QImage decodePreview(const QString& path, QSize box, const std::atomic<bool>* abandon = nullptr);

} // namespace vistrel
