#pragma once

#include "common/run_host.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace vistrel {

class DriveList;
class FileList;
class FolderList;

// "Select the Hyperlink file": the small dialog in which the user picks the file a
// picture's caption links to. It is hidden, never closed, between pictures, so it keeps
// its folder and selection for the whole run; its name box starts empty for each picture
// (or with the stored link of a modify run's record). A name typed into the box and ended
// with Done is used when it names an existing file (in the folder shown, unless it is a
// full path) or is a web address, taken as it is; otherwise the picker says so and stays.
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
    // The name box shows this when the picker is next shown (a modify run shows each
    // record's link there).
    void setLinkName(const QString& name);
    // Where the picker's own messages go (a typed name that names no file).
    void setMessageHandler(std::function<void(const QString& text)> handler) {
        m_tell = std::move(handler);
    }

    FolderList* folderList() const { return m_folders; }
    FileList* fileList() const { return m_files; }

private:
    void fileClicked(const QString& name);
    void finish(PickerButton button);
    // Done: a typed name that names an existing file is the choice; false when it names none.
    bool takeTypedName();

    DriveList* m_drives;
    FolderList* m_folders;
    FileList* m_files;
    QLineEdit* m_linkName;
    PickerButton m_button = PickerButton::Done;
    QString m_clicked;
    QString m_clickedName;
    QString m_storedName;
    QString m_shownName;
    std::function<void(const QString&)> m_tell;
};

// True for a web address (http or https with a host) typed as a link.
bool isWebAddress(const QString& text);

// folder and name joined by one separator, none added after a root folder.
QString joinFolderAndName(const QString& folder, const QString& name);

} // namespace vistrel
