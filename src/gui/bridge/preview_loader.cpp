/*
 * Decodes previews on one worker thread that holds a single pending path: request overwrites it,
 * and the worker takes and clears it under the mutex, decodes without the lock and delivers unless
 * abandoned. One condition variable wakes both the worker and callers of waitUntilDelivered, who
 * wait for no pending path and no decode under way. The destructor sets quit and abandon, wakes
 * everyone and joins.
 */
#include "bridge/preview_loader.h"

#include <QFile>
#include <QImageReader>

namespace vistrel {

namespace {

// A file that reads as ended once it is abandoned.
class AbandonableFile : public QFile {
public:
    AbandonableFile(const QString& path, const std::atomic<bool>* abandon)
        : QFile(path), m_abandon(abandon) {}

protected:
    qint64 readData(char* data, qint64 size) override {
        // Returning -1 reports a read error, so the image reader stops instead of decoding the
        // rest of the file.
        if (m_abandon != nullptr && m_abandon->load()) {
            return -1;
        }
        return QFile::readData(data, size);
    }

private:
    const std::atomic<bool>* m_abandon;
};

} // namespace

QImage decodePreview(const QString& path, QSize box, const std::atomic<bool>* abandon) {
    AbandonableFile file(path, abandon);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return {};
    }
    QSize size = reader.size();
    // The stored size is before the EXIF turn: a quarter turn swaps the box.
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
        size.transpose();
    }
    if (size.isValid()) {
        QSize scaled = size.scaled(box, Qt::KeepAspectRatio);
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
            scaled.transpose();
        }
        // expandedTo keeps a very thin picture from scaling to a zero width or height.
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

PreviewLoader::PreviewLoader(QSize box, Deliver deliver)
    : m_box(box), m_deliver(std::move(deliver)), m_thread([this] { work(); }) {}

PreviewLoader::~PreviewLoader() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_abandon = true;
    m_changed.notify_all();
    m_thread.join();
}

void PreviewLoader::request(const QString& path) {
    {
        std::lock_guard lock(m_mutex);
        m_pending = path;
        m_hasPending = true;
    }
    m_changed.notify_all();
}

void PreviewLoader::waitUntilDelivered() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_quit || (!m_hasPending && !m_busy); });
}

void PreviewLoader::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || m_hasPending; });
        if (m_quit) {
            return;
        }
        const QString path = m_pending;
        m_hasPending = false;
        m_busy = true;
        lock.unlock();
        const QImage image = decodePreview(path, m_box, &m_abandon);
        if (!m_abandon) {
            m_deliver(path, image);
        }
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace vistrel
