#pragma once

#include "run_host.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vistrel {

class DriveList;
class FileList;
class FolderList;

// "Select the Hyperlink file": the small dialog in which the user picks the file a
// picture's caption links to. It is hidden, never closed, between pictures, so it keeps
// its folder, selection and text for the whole run.
class HyperlinkPicker : public QDialog {
    Q_OBJECT

public:
    explicit HyperlinkPicker(QWidget* parent = nullptr);

    // Opens the picker's lists on the source folder.
    void prepare(const QString& sourceFolder);
    // Shows the picker modally; what the user did.
    PickerResult showModal();
    // The two halves of showModal, for driving the picker without a modal loop.
    void beginShowing();
    PickerResult result() const;
    // The name box (a modify run shows each record's link there).
    void setLinkName(const QString& name);

    FolderList* folderList() const { return m_folders; }
    FileList* fileList() const { return m_files; }

private:
    void fileClicked(const QString& name);
    void finish(PickerButton button);

    DriveList* m_drives;
    FolderList* m_folders;
    FileList* m_files;
    QLineEdit* m_linkName;
    PickerButton m_button = PickerButton::Done;
    QString m_clicked;
};

// folder and name joined by one separator, none added after a root folder.
QString joinFolderAndName(const QString& folder, const QString& name);

} // namespace vistrel
