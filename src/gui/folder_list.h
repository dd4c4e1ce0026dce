#pragma once

#include <QListWidget>

namespace vistrel {

// A classic folder list: the chain of folders from the root down to the current folder,
// then the current folder's subfolders. A double-click opens a folder.
class FolderList : public QListWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    // Moves to folder; a change emits folderChanged. False when it cannot be opened.
    bool setFolder(const QString& folder);
    // Reads the current folder's subfolders again.
    void refresh() { fill(); }

signals:
    void folderChanged(const QString& folder);
    // The user opened a folder with a double-click (after folderChanged).
    void folderOpened(const QString& folder);
    // Any click on the list.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fill();

    QString m_folder;
};

} // namespace vistrel
