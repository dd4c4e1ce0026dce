/*
 * A combo box of mounted volume roots. showDriveOf selects silently; a user's choice emits
 * driveChosen only for a readable root. m_shown remembers the last good index, so a failed choice
 * can snap back to it.
 */
#include "pickers/drive_list.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

namespace vistrel {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    fill();
    connect(this, qOverload<int>(&QComboBox::activated), this, &DriveList::choose);
}

void DriveList::fill() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // A root reported by several volumes is listed once.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) {
            roots << volume.rootPath();
        }
    }
    // The system root is always listed.
    if (!roots.contains(QDir::rootPath())) {
        roots << QDir::rootPath();
    }
    std::sort(roots.begin(), roots.end());
    addItems(roots);
}

void DriveList::showDriveOf(const QString& folder) {
    // The longest root that the folder lies under is its drive.
    int best = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemText(i);
        // The system root holds every folder. The separator test keeps "/mnt/a" from claiming
        // "/mnt/ab". With the roots "/" and "/mnt/a", the folder "/mnt/a/x" matches both, and
        // "/mnt/a" wins as the longer one.
        const bool under = folder == root || root == QDir::rootPath() ||
                           folder.startsWith(root.endsWith('/') ? root : root + '/');
        if (under && (best < 0 || root.size() > itemText(best).size())) {
            best = i;
        }
    }
    const QSignalBlocker blocker(this);
    // With no match, best stays -1 and the selection clears.
    setCurrentIndex(best);
    m_shown = best;
}

void DriveList::choose(int index) {
    const QString root = itemText(index);
    if (!QDir(root).isReadable()) {
        // A drive that cannot be opened: the list stays where it was.
        const QSignalBlocker blocker(this);
        setCurrentIndex(m_shown);
        return;
    }
    m_shown = index;
    emit driveChosen(root);
}

} // namespace vistrel
