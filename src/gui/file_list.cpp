/*
 * Lists the files of one folder that match a pattern, relisting when the folder changes and
 * reporting clicks by item text.
 */
#include "file_list.h"

#include "directory_listing.h"
#include "qt_text.h"
#include "run_error.h"

#include <QFileInfo>

namespace vistrel {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
}

void FileList::setFolder(const QString& folder) {
    if (folder != m_folder) {
        m_folder = folder;
        refresh();
    }
}

void FileList::setPattern(const QString& pattern) {
    // Setting the pattern does not relist; call refresh to apply it.
    m_pattern = pattern;
}

void FileList::refresh() {
    // Clearing first means a missing or unreadable folder shows an empty list.
    clear();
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
