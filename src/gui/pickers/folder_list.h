#pragma once

#include <QListWidget>

namespace vistrel {

// A classic folder list: the chain of folders from the root down to the current folder,
// then the current folder's subfolders. A double-click or Enter opens a folder; typing jumps
// to a name (the items hold the bare names, indented by their painting).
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
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void openItem(QListWidgetItem* item);

    QString m_folder;
};

} // namespace vistrel
