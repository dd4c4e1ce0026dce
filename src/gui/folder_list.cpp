/*
 * Fills a list widget with the folder chain from the root down to the current folder, indented by
 * depth, and then the current folder's readable subfolders sorted by listingOrderLess. Each row
 * keeps its full path under kPathRole. A double-click passes that path to setFolder, which refuses
 * unreadable folders and refills the list only when the folder changes.
 */
#include "folder_list.h"

#include "directory_listing.h"
#include "qt_text.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <algorithm>

namespace vistrel {

namespace {

// Rows carry their full path under this role, because the visible text is indented and shortened
// to the last name.
constexpr int kPathRole = Qt::UserRole;

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // before is kept so that folderOpened fires only when the double-click really moved;
        // double-clicking the current folder's own row changes nothing.
        const QString before = m_folder;
        if (setFolder(item->data(kPathRole).toString()) && m_folder != before) {
            emit folderOpened(m_folder);
        }
    });
}

bool FolderList::setFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    // A missing or unreadable folder is refused, and the list and m_folder stay as they were.
    if (!QFileInfo(clean).isDir() || !QDir(clean).isReadable()) {
        return false;
    }
    // Setting the same cleaned path again succeeds without refilling the list or emitting
    // folderChanged.
    if (clean == m_folder) {
        return true;
    }
    m_folder = clean;
    fill();
    emit folderChanged(m_folder);
    return true;
}

void FolderList::fill() {
    clear();
    QStringList chain;
    // Walks upward and prepends each level, so the chain runs from the root first: /home/ann gives
    // /, /home, /home/ann. The walk stops at the root or when cdUp fails.
    for (QDir dir(m_folder);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) {
            break;
        }
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QString& path : chain) {
        // The root keeps its full path as text, because its fileName is empty.
        const QString name = path == QDir::rootPath() ? path : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, ' ') + name, this);
        item->setData(kPathRole, path);
        ++depth;
    }
    // The current folder is the last chain row, and it is selected before the subfolders are
    // added.
    setCurrentRow(count() - 1);

    std::vector<std::string> names;
    for (const QString& name :
         QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable)) {
        names.push_back(name.toStdString());
    }
    std::sort(names.begin(), names.end(), listingOrderLess);
    for (const std::string& name : names) {
        // depth has already gone one past the last chain row, so subfolders sit one step deeper
        // than the current folder.
        auto* item = new QListWidgetItem(closed, QString(depth * 2, ' ') + fromStd(name), this);
        item->setData(kPathRole, QDir(m_folder).filePath(fromStd(name)));
    }
    scrollToItem(currentItem());
}

void FolderList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    emit clicked();
}

} // namespace vistrel
