/*
 * Checks a destination folder in three steps: it exists, it is a folder, and a write actually
 * succeeds. The first failure is returned as a message.
 */
#include "destination_check.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace vistrel {

QString destinationProblem(const QString& folder) {
    const QFileInfo info(folder);
    // An empty path counts as missing.
    if (folder.isEmpty() || !info.exists()) {
        return QString("The destination folder \"%1\" does not exist. Choose an existing folder.")
            .arg(folder);
    }
    if (!info.isDir()) {
        return QString("The destination \"%1\" is a file, not a folder. Choose a folder.")
            .arg(folder);
    }
    // QTemporaryFile fills in the XXXXXX and removes the file when probe is destroyed.
    QTemporaryFile probe(QDir(folder).filePath(".vistrel-write-check-XXXXXX"));
    if (!probe.open() || probe.write("x", 1) != 1 || !probe.flush()) {
        return QString("The destination folder \"%1\" cannot be written to (%2). Choose a folder "
                       "you may write in.")
            .arg(folder, probe.errorString());
    }
    return {};
}

} // namespace vistrel
