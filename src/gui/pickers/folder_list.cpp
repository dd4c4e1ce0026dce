/*
 * Lists the chain of folders from the root to the current folder, then its subfolders. Each item
 * stores its full path and depth in data roles, and IndentingDelegate indents the painting by
 * depth, so items keep bare names for type-ahead. setFolder is the one way to move: it cleans the
 * path, rejects unreadable folders, refills and emits folderChanged. Double-click and Enter go
 * through openItem, which adds folderOpened only when the folder really changed. Every mouse press
 * also emits clicked.
 */
#include "pickers/folder_list.h"

#include "bridge/qt_text.h"
#include "collect/directory_listing.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace vistrel {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;

// Indents each folder by its depth in the chain.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The hint widens by the same indent, so indented names are not cut off.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(option, index), 0);
    }

private:
    static int indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
        // The indent is the depth times the width of two spaces: depth 3 indents by three such
        // widths.
        return index.data(kDepthRole).toInt() * option.fontMetrics.horizontalAdvance("  ");
    }
};

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IndentingDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::openItem);
}

void FolderList::openItem(QListWidgetItem* item) {
    const QString before = m_folder;
    // Opening the current folder's own row succeeds without a change, so it emits nothing; an
    // unreadable folder also emits nothing.
    if (setFolder(item->data(kPathRole).toString()) && m_folder != before) {
        emit folderOpened(m_folder);
    }
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentItem() != nullptr) {
        // Taken here: in a dialog it would otherwise press the default button.
        openItem(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool FolderList::setFolder(const QString& folder) {
    // Cleaning makes equal folders compare equal: "/a/b/../c/" becomes "/a/c".
    const QString clean = QDir::cleanPath(folder);
    if (!QFileInfo(clean).isDir() || !QDir(clean).isReadable()) {
        return false;
    }
    // The same folder returns true without a refill or a signal.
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
    // Walks upward, prepending each folder, so the chain starts at the root. It stops at the root
    // or when cdUp fails.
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
        // The root shows its full path because its file name is empty.
        const QString name = path == QDir::rootPath() ? path : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(open, name, this);
        item->setData(kPathRole, path);
        item->setData(kDepthRole, depth);
        ++depth;
    }
    // The current folder, the last row of the chain, is selected.
    setCurrentRow(count() - 1);

    std::vector<std::string> names;
    for (const QString& name :
         QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable)) {
        names.push_back(name.toStdString());
    }
    // Subfolders are sorted with listingOrderLess, not left in entryList's order.
    std::sort(names.begin(), names.end(), listingOrderLess);
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(closed, fromStd(name), this);
        item->setData(kPathRole, QDir(m_folder).filePath(fromStd(name)));
        // Subfolders sit one level deeper than the current folder.
        item->setData(kDepthRole, depth);
    }
    scrollToItem(currentItem());
}

void FolderList::mousePressEvent(QMouseEvent* event) {
    // The base class handles selection first; clicked follows every press, even one on empty
    // space.
    QListWidget::mousePressEvent(event);
    emit clicked();
}

} // namespace vistrel
