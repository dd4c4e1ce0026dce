/*
 * A fixed-size link dialog made of a drive list, a folder list, a file list and a name box, all
 * laid out in twips. The drive list moves the folder list, and each folder change keeps the drive
 * list and the file list on that same folder. Clicking a file fills the name box and records the
 * joined path. beginShowing must run before each showing: it resets the result and moves any
 * stored name into the box. Done first checks the typed text through takeTypedName and closes only
 * if it is accepted; result then pairs the button with the recorded path.
 */
#include "pickers/hyperlink_picker.h"

#include "pickers/drive_list.h"
#include "pickers/file_list.h"
#include "pickers/folder_list.h"
#include "shell/accessible_names.h"
#include "shell/control_names.h"
#include "shell/focus_ring.h"
#include "shell/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace vistrel {

bool isWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "https" || url.scheme() == "http") &&
           !url.host().isEmpty() && !text.contains(' ');
}

// A slash is added only when the folder lacks a trailing one: "C:/" with "a.jpg" gives "C:/a.jpg",
// and "C:/pics" gives "C:/pics/a.jpg". An empty folder gives "/a.jpg".
QString joinFolderAndName(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

HyperlinkPicker::HyperlinkPicker(QWidget* parent) : QDialog(parent) {
    setObjectName(controls::kLinkPicker);
    setWindowTitle("Select the Hyperlink file");
    // Sizes here and every control rectangle below are given in twips and converted to pixels.
    setFixedSize(twipsToPixels(3435), twipsToPixels(6255));

    m_drives = new DriveList(this);
    m_drives->setObjectName(controls::kLinkPickerDrive);
    m_drives->setGeometry(twipsRect(1080, 480, 2055, 315));
    m_folders = new FolderList(this);
    m_folders->setObjectName(controls::kLinkPickerFolders);
    m_folders->setGeometry(twipsRect(360, 960, 2775, 1215));
    m_files = new FileList(this);
    m_files->setObjectName(controls::kLinkPickerFiles);
    m_files->setGeometry(twipsRect(360, 2400, 2775, 1065));
    m_linkName = new QLineEdit(this);
    m_linkName->setObjectName(controls::kLinkPickerName);
    m_linkName->setGeometry(twipsRect(360, 3600, 2775, 285));

    auto* skip = new QPushButton("&Skip", this);
    skip->setObjectName(controls::kLinkPickerSkip);
    skip->setGeometry(twipsRect(480, 3960, 1215, 495));
    skip->setToolTip("Link this picture to itself");
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName(controls::kLinkPickerCancel);
    cancel->setGeometry(twipsRect(1920, 3960, 1215, 495));
    cancel->setToolTip("Link this picture to itself and stop asking for links");
    auto* done = new QPushButton("&Done", this);
    done->setObjectName(controls::kLinkPickerDone);
    done->setGeometry(twipsRect(480, 4560, 2535, 495));
    done->setDefault(true);
    done->setToolTip("Link this picture to the file chosen or named above, or to a web address "
                     "typed above");
    // The buttons' meanings in view, not only in their tips.
    auto* buttonsHelp = new QLabel("Done: link to the chosen file or typed web address. "
                                   "Skip: link this picture to itself. Cancel: the same, and "
                                   "no more links asked for in this run.",
                                   this);
    buttonsHelp->setObjectName(controls::kLinkPickerHelp);
    buttonsHelp->setWordWrap(true);
    buttonsHelp->setGeometry(twipsRect(360, 5115, 2775, 1080));
    nameForScreenReaders(*this, {
                                    {controls::kLinkPickerDrive, "Link drive"},
                                    {controls::kLinkPickerFolders, "Link folder list"},
                                    {controls::kLinkPickerFiles, "Link files"},
                                    {controls::kLinkPickerName, "Link file or web address"},
                                    {controls::kLinkPickerSkip, "Skip"},
                                    {controls::kLinkPickerCancel, "Cancel links"},
                                    {controls::kLinkPickerDone, "Done"},
                                });

    // Whichever list starts the change, the folder list's signal brings the drive shown and the
    // file list to the same folder.
    connect(m_drives, &DriveList::driveChosen, m_folders, &FolderList::setFolder);
    connect(m_folders, &FolderList::folderChanged, this, [this](const QString& folder) {
        m_drives->showDriveOf(folder);
        m_files->setFolder(folder);
    });
    connect(m_files, &FileList::fileClicked, this, &HyperlinkPicker::fileClicked);
    connect(skip, &QPushButton::clicked, this, [this] { finish(PickerButton::Skip); });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(PickerButton::Cancel); });
    // A rejected name leaves the dialog open, and the button stays as beginShowing set it.
    connect(done, &QPushButton::clicked, this, [this] {
        if (takeTypedName()) {
            finish(PickerButton::Done);
        }
    });
    new FocusRing(*this);
}

// The drive list is set before the folder list, so both show the source folder when the picker
// first appears.
void HyperlinkPicker::prepare(const QString& sourceFolder) {
    m_drives->showDriveOf(sourceFolder);
    m_folders->setFolder(sourceFolder);
}

// exec blocks until finish accepts or the frame closes the dialog; either way, result reads what
// beginShowing and the buttons left.
PickerResult HyperlinkPicker::showModal() {
    beginShowing();
    exec();
    return result();
}

void HyperlinkPicker::beginShowing() {
    // Closing from the frame sets nothing, like Done.
    m_button = PickerButton::Done;
    m_clicked.clear();
    m_clickedName.clear();
    // A name left from an earlier picture would look chosen for this one.
    m_shownName = m_storedName;
    m_storedName.clear();
    // The stored name is used for one showing only, because it was cleared above; the next showing
    // starts empty unless setLinkName is called again.
    m_linkName->setText(m_shownName);
    if (m_shownName.isEmpty()) {
        // The file highlighted for an earlier picture is no choice for this one.
        m_files->clearSelection();
        m_files->setCurrentItem(nullptr);
    }
}

PickerResult HyperlinkPicker::result() const {
    // An empty path means no new link, so the record's link stays as it was.
    return {m_button, m_clicked.toStdString()};
}

void HyperlinkPicker::setLinkName(const QString& name) {
    m_storedName = name;
}

// The bare name is kept so that takeTypedName can tell the box still holds it; the full path uses
// the folder shown at the moment of the click.
void HyperlinkPicker::fileClicked(const QString& name) {
    m_linkName->setText(name);
    m_clickedName = name;
    m_clicked = joinFolderAndName(m_folders->folder(), name);
}

bool HyperlinkPicker::takeTypedName() {
    // Spaces around the text are dropped, so a box holding only spaces counts as empty.
    const QString typed = m_linkName->text().trimmed();
    // Nothing typed: the clicked file, or none (the link stays as it was).
    if (typed.isEmpty()) {
        m_clicked.clear();
        return true;
    }
    // If the box still shows the clicked file, or (with nothing clicked) the stored name it opened
    // with, it is taken as it is. In the second case the path stays empty, so the stored link is
    // kept.
    if (typed == m_clickedName || (m_clicked.isEmpty() && typed == m_shownName)) {
        return true;
    }
    // A web address is the link as it is: nothing is looked for or copied.
    if (isWebAddress(typed)) {
        m_clicked = typed;
        m_clickedName = typed;
        return true;
    }
    // A relative name is looked for in the folder shown: "b.jpg" with "D:/pics" checks
    // "D:/pics/b.jpg".
    const QString path =
        QDir::isAbsolutePath(typed) ? typed : joinFolderAndName(m_folders->folder(), typed);
    if (QFileInfo(path).isFile()) {
        // cleanPath collapses "." and ".." and doubled separators: "D:/pics/../x//b.jpg" becomes
        // "D:/x/b.jpg".
        m_clicked = QDir::cleanPath(path);
        m_clickedName = typed;
        return true;
    }
    // With no handler set, the rejection is silent and the dialog simply stays open.
    if (m_tell) {
        m_tell(QString("There is no file \"%1\". Choose a file in the list, or type the name of "
                       "a file in \"%2\", a full path, or a web address (https://...).")
                   .arg(typed, m_folders->folder()));
    }
    return false;
}

// The button is recorded before accept ends exec, so result reports it.
void HyperlinkPicker::finish(PickerButton button) {
    m_button = button;
    accept();
}

} // namespace vistrel
