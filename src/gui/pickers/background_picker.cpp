/*
 * Builds the modeless background-picture window and chains its parts together. Choosing a drive
 * moves the folder list. Each folder change updates the drive shown and reloads the file list. A
 * file click writes the folder-plus-name path into the selection box. Done hides the window and
 * emits the box's text as it stands, so a typed path is handed over as readily as a clicked one.
 * Only the first open chooses the folder; later opens replace just the selection text.
 */
#include "pickers/background_picker.h"

#include "pickers/drive_list.h"
#include "pickers/file_list.h"
#include "pickers/folder_list.h"
#include "pickers/hyperlink_picker.h"
#include "shell/accessible_names.h"
#include "shell/control_names.h"
#include "shell/focus_ring.h"
#include "shell/skin.h"
#include "shell/twips.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace vistrel {

BackgroundPicker::BackgroundPicker(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(controls::kBackgroundPicker);
    setWindowTitle("File Selection");
    // The fixed size and every geometry below are given in twips and converted to pixels.
    setFixedSize(twipsToPixels(4680), twipsToPixels(5190));

    m_drives = new DriveList(this);
    m_drives->setObjectName(controls::kBackgroundPickerDrive);
    m_drives->setGeometry(twipsRect(1080, 480, 3135, 315));
    m_folders = new FolderList(this);
    m_folders->setObjectName(controls::kBackgroundPickerFolders);
    m_folders->setGeometry(twipsRect(480, 960, 3735, 1215));
    m_files = new FileList(this);
    m_files->setObjectName(controls::kBackgroundPickerFiles);
    m_files->setGeometry(twipsRect(480, 2280, 3735, 1455));
    m_selection = new QLineEdit(this);
    m_selection->setObjectName(controls::kBackgroundPickerSelection);
    m_selection->setGeometry(twipsRect(480, 3960, 3735, 285));
    auto* doneButton = new QPushButton("&Done", this);
    doneButton->setObjectName(controls::kBackgroundPickerDone);
    doneButton->setGeometry(twipsRect(1080, 4320, 2625, 480));
    doneButton->setStyleSheet(skin::kSkinnedButton);

    // DriveList emits driveChosen only for a readable root, and FolderList::setFolder refuses
    // unreadable folders, so the folder list never lands on a folder it cannot open.
    connect(m_drives, &DriveList::driveChosen, m_folders, &FolderList::setFolder);
    connect(m_folders, &FolderList::folderChanged, this, [this](const QString& folder) {
        // showDriveOf blocks the drive list's signals, so updating it here does not feed back into
        // driveChosen.
        m_drives->showDriveOf(folder);
        m_files->setFolder(folder);
    });
    connect(m_files, &FileList::fileClicked, this, [this](const QString& name) {
        m_selection->setText(joinFolderAndName(m_folders->folder(), name));
    });
    // An emptied selection box emits an empty path.
    connect(doneButton, &QPushButton::clicked, this, [this] {
        hide();
        emit done(m_selection->text());
    });
    nameForScreenReaders(*this, {
                                    {controls::kBackgroundPickerDrive, "Background drive"},
                                    {controls::kBackgroundPickerFolders, "Background folder list"},
                                    {controls::kBackgroundPickerFiles, "Background files"},
                                    {controls::kBackgroundPickerSelection, "Background picture"},
                                    {controls::kBackgroundPickerDone, "Done"},
                                });
    new FocusRing(*this);
}

void BackgroundPicker::open(const QString& startFolder, const QString& current) {
    // The selection text is replaced on every open, not just the first.
    m_selection->setText(current);
    // Only the first open moves the folder list, so later opens return to where the user left it.
    // For example, a startFolder of "/pics/sky.jpg" is not a folder, so the list starts in
    // "/pics".
    if (!m_loaded) {
        m_loaded = true;
        const QFileInfo start(startFolder);
        m_folders->setFolder(start.isDir() ? startFolder : start.absolutePath());
    }
    show();
    // raise and activateWindow bring an already visible picker to the front.
    raise();
    activateWindow();
}

void BackgroundPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    skin::paintBackground(painter, rect());
}

} // namespace vistrel
