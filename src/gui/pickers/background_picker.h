#pragma once

#include <QWidget>

class QLineEdit;

namespace vistrel {

class DriveList;
class FileList;
class FolderList;

// "File Selection": a modeless window from which the user takes a background picture from
// any folder. Its selection box starts with the current background; Done hands the
// selection over as it stands, typed or clicked (an emptied box hands over nothing).
class BackgroundPicker : public QWidget {
    Q_OBJECT

public:
    explicit BackgroundPicker(QWidget* parent = nullptr);

    // Shows the picker with current in its selection box; the first opening starts in
    // startFolder (a file's path starts in that file's folder), later ones where the user
    // left it.
    void open(const QString& startFolder, const QString& current);

    FolderList* folderList() const { return m_folders; }
    FileList* fileList() const { return m_files; }
    QLineEdit* selectionBox() const { return m_selection; }

signals:
    void done(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DriveList* m_drives;
    FolderList* m_folders;
    FileList* m_files;
    QLineEdit* m_selection;
    bool m_loaded = false;
};

} // namespace vistrel
