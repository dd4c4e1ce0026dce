/*
 * Lists one folder's files that match a pattern, using listFiles. Clicks, and Space, Return or
 * Enter on the current item, emit fileClicked with the bare name; the listener joins it with
 * folder().
 */
#include "pickers/file_list.h"

#include "bridge/qt_text.h"
#include "collect/directory_listing.h"
#include "common/run_error.h"

#include <QFileInfo>
#include <QKeyEvent>

namespace vistrel {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
}

void FileList::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool choose = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Space is consumed here, while Return and Enter still reach the base class after emitting.
    if (choose && currentItem() != nullptr) {
        emit fileClicked(currentItem()->text());
        if (key == Qt::Key_Space) {
            event->accept();
            return;
        }
    }
    // Enter goes on to the dialog's default button: the file is chosen and the picker done.
    QListWidget::keyPressEvent(event);
}

void FileList::setFolder(const QString& folder) {
    // The same folder is not read again; refresh does that. setPattern takes effect only at the
    // next refresh or change of folder.
    if (folder != m_folder) {
        m_folder = folder;
        refresh();
    }
}

void FileList::setPattern(const QString& pattern) {
    m_pattern = pattern;
}

void FileList::refresh() {
    clear();
    // Cleared first, so a missing folder shows an empty list.
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir()) {
        return;
    }
    try {
        for (const std::string& name :
             listFiles(m_folder.toStdString(), {m_pattern.toStdString()})) {
            addItem(fromStd(name));
        }
    } catch (const RunError&) {
        // An unreadable folder lists nothing.
    }
}

} // namespace vistrel
