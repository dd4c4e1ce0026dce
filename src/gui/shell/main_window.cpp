/*
 * Builds the main window and wires its controls to the settings model. Folder lists and typed
 * paths set the source and destination, titles open help pages, and the buttons reopen a project,
 * start or stop a run, show the About box or end the program. A run passes through checkBeforeRun
 * and prepareDestination, then a WindowRun whose callback lands in runFinished. Every outcome but
 * a settings or busy-gallery error ends the program.
 */
#include "shell/main_window.h"

#include "bridge/destination_check.h"
#include "bridge/qt_run_host.h"
#include "bridge/qt_text.h"
#include "bridge/window_run.h"
#include "common/file_query_error.h"
#include "common/gallery_files.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "pickers/dialog_service.h"
#include "pickers/drive_list.h"
#include "pickers/file_list.h"
#include "pickers/folder_list.h"
#include "pickers/hyperlink_picker.h"
#include "run/gallery_run.h"
#include "run/project_opening.h"
#include "run/run_check.h"
#include "shell/about_dialog.h"
#include "shell/accessible_names.h"
#include "shell/clickable_label.h"
#include "shell/focus_ring.h"
#include "shell/reading_order.h"
#include "shell/skin.h"
#include "store/gallery_lock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <iterator>

namespace vistrel {

MainWindow::MainWindow(GenerationSettings& settings, DialogService& dialogs,
                       const QString& appFolder, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_dialogs(dialogs), m_appFolder(appFolder),
      m_form(*this), m_help(m_form.helpBrowser(), appFolder),
      m_background(settings, dialogs, m_form, appFolder, *this), m_runDisplay(m_form, m_help),
      m_binding(settings, m_form, m_background, m_help) {
    // Ending the program and opening the finished site are kept as function objects, which
    // endProgram and runEnded call.
    m_endProgram = [] { QCoreApplication::exit(0); };
    m_openUrl = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    m_pictureOptions = new PictureOptionsRow(*this, settings, m_form, m_help, dialogs, appFolder);
    m_hyperlinkPicker = new HyperlinkPicker(this);
    m_hyperlinkPicker->setMessageHandler(
        [this](const QString& text) { m_dialogs.showMessage(m_hyperlinkPicker, text, QString()); });
    m_focusRing = new FocusRing(*this);
    // Naming comes after every part is built, since nameForScreenReaders skips any name it cannot
    // find yet.
    nameMainWindowForScreenReaders(*this);
    connectFolderLists();
    connectHelp();
    connect(m_form.projectList(), &FileList::fileClicked, this, &MainWindow::reopenProject);
    connect(m_form.aboutButton(), &QPushButton::clicked, this, &MainWindow::openAbout);
    connect(m_form.generateButton(), &QPushButton::clicked, this, &MainWindow::startRun);
    connect(m_form.cancelButton(), &QPushButton::clicked, this, &MainWindow::endProgram);
    connect(m_form.stopButton(), &QPushButton::clicked, this, &MainWindow::stopRun);
    // startUp comes after all the connections, so any folderChanged signals its setFolder calls
    // raise already reach the model, the pickers and the project list.
    startUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectFolderLists() {
    DriveList* sourceDrive = m_form.sourceDriveList();
    FolderList* sourceFolders = m_form.sourceFolderList();
    connect(sourceDrive, &DriveList::driveChosen, sourceFolders, &FolderList::setFolder);
    connect(sourceFolders, &FolderList::folderChanged, this,
            [this, sourceDrive](const QString& folder) {
                sourceDrive->showDriveOf(folder);
                // A path being typed is the model's already, as typed.
                if (!m_followingTypedPath) {
                    m_settings.setSourceFolder(folder.toStdString());
                }
                // A change of source folder also moves the background picker to that folder.
                m_background.setPickerPath(folder);
            });
    connect(sourceFolders, &FolderList::clicked, this, [this] { m_help.show("sdir.html"); });

    DriveList* destinationDrive = m_form.destinationDriveList();
    FolderList* destinationFolders = m_form.destinationFolderList();
    connect(destinationDrive, &DriveList::driveChosen, this,
            [this, destinationFolders](const QString& root) {
                destinationFolders->setFolder(root);
                m_help.show("ddir.html");
            });
    connect(destinationFolders, &FolderList::folderChanged, this,
            [this, destinationDrive](const QString& folder) {
                destinationDrive->showDriveOf(folder);
                if (!m_followingTypedPath) {
                    m_settings.setDestinationFolder(folder.toStdString());
                }
                FileList* projects = m_form.projectList();
                // Each destination change reloads the project list for the new folder, using the
                // pattern of gallery project files.
                projects->setPattern(fromStd(galleryFiles::projectWildcard()));
                projects->setFolder(folder);
                projects->refresh();
            });
    connect(destinationFolders, &FolderList::folderOpened, this,
            [this] { m_help.show("ddir.html"); });
    connect(destinationFolders, &FolderList::clicked, this, [this] { m_help.show("ddir.html"); });
    connect(m_form.newFolderButton(), &QPushButton::clicked, this, &MainWindow::makeNewFolder);

    // A typed path that names a folder moves the lists (and so the pickers) there.
    const std::pair<QLineEdit*, FolderList*> typed[] = {
        {m_form.sourceFolderEdit(), sourceFolders},
        {m_form.destinationFolderEdit(), destinationFolders},
    };
    for (const auto& [edit, list] : typed) {
        // list = list copies the structured binding, because before C++20 a lambda cannot capture
        // a structured binding by name.
        connect(edit, &QLineEdit::textEdited, this, [this, list = list](const QString& text) {
            const QFileInfo folder(text.trimmed());
            // Anything but an absolute path to an existing folder is ignored while typing, as is
            // the folder the list already shows. A relative "pics", or a half-typed path that
            // names no folder, leaves the list where it is.
            if (text.trimmed().isEmpty() || !folder.isAbsolute() || !folder.isDir() ||
                QDir::cleanPath(folder.absoluteFilePath()) == list->folder()) {
                return;
            }
            // The flag keeps the folderChanged handlers from writing the cleaned path over the
            // text the model already holds as typed.
            m_followingTypedPath = true;
            list->setFolder(QDir::cleanPath(folder.absoluteFilePath()));
            m_followingTypedPath = false;
        });
    }
}

void MainWindow::makeNewFolder() {
    FolderList* folders = m_form.destinationFolderList();
    const QString parent = folders->folder();
    const QString name =
        m_dialogs
            .promptText(this,
                        {QString("Name of the new folder in \"%1\":").arg(parent).toStdString(),
                         "New folder", "New folder"})
            .trimmed();
    if (name.isEmpty()) {
        return;
    }
    const QString made = QDir(parent).filePath(name);
    // Names containing /, and . or .., are refused before mkdir is tried. A name that already
    // exists makes mkdir fail and gives the same message.
    if (name.contains('/') || name == "." || name == ".." || !QDir(parent).mkdir(name)) {
        m_dialogs.showMessage(
            this,
            QString("The folder \"%1\" cannot be made. Choose another name or another folder.")
                .arg(made),
            QString());
        return;
    }
    // Moving the list into the new folder also sets it as destination, through folderChanged.
    folders->setFolder(QDir::cleanPath(made));
}

bool MainWindow::prepareDestination() {
    const QString folder = fromStd(m_settings.destinationFolder());
    // An empty destination skips creation and goes straight to destinationProblem.
    if (!folder.isEmpty() && !QFileInfo::exists(folder)) {
        if (!m_dialogs.askYesNo(this,
                                QString("The folder \"%1\" does not exist. Create it?").arg(folder),
                                QString())) {
            return false;
        }
        if (!QDir().mkpath(folder)) {
            m_dialogs.showMessage(
                this,
                QString("The folder \"%1\" cannot be made. Choose an existing folder.").arg(folder),
                QString());
            return false;
        }
        // The list moves to the folder just made, so the drive list and project list follow it.
        m_form.destinationFolderList()->setFolder(
            QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    }
    // This check runs even for a folder just made, so every run passes the same destination check.
    if (const QString problem = destinationProblem(folder); !problem.isEmpty()) {
        m_dialogs.showMessage(this, problem, QString());
        return false;
    }
    return true;
}

void MainWindow::connectHelp() {
    const std::pair<ClickableLabel*, const char*> titles[] = {
        {m_form.sourceFolderLabel(), "sdir.html"},
        {m_form.picturesPerPageLabel(), "perpage.html"},
        {m_form.pageTitleLabel(), "title.html"},
        {m_form.filePrefixLabel(), "prefix.html"},
        {m_form.destinationFolderLabel(), "ddir.html"},
        {m_form.scaleSliderLabel(), "scaler.html"},
        {m_form.scaleLabel(), "scaler.html"},
        {m_form.backgroundLabel(), "bkgrnd.html"},
    };
    for (const auto& [title, page] : titles) {
        m_help.showOnClick(title, page);
    }
    // These two open their page on a mouse press instead of a title click. The list's viewport is
    // watched because an item view's mouse presses are delivered there.
    m_help.showOnPress(m_form.filePrefixEdit(), "prefix.html");
    m_help.showOnPress(m_form.picturesPerPageList()->viewport(), "perpage.html");
}

void MainWindow::startUp() {
    m_help.show("instruct.html");
    // Defaults go into the model before anything is shown, and the folder lists are set last from
    // the model's folders.
    m_settings.applyStartupDefaults(m_appFolder.toStdString());
    // The model may already have held these values: show them all the same.
    m_binding.showAll();
    m_pictureOptions->showAll();
    m_form.sourceFolderList()->setFolder(fromStd(m_settings.sourceFolder()));
    m_form.destinationFolderList()->setFolder(fromStd(m_settings.destinationFolder()));
}

AboutDialog* MainWindow::aboutDialog() const {
    return m_about.data();
}

// One About box at a time: a second click shows and raises the box already made.
void MainWindow::openAbout() {
    if (m_about == nullptr) {
        m_about = new AboutDialog(this);
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void MainWindow::reopenProject(const QString& name) {
    // Clicks on the project list do nothing unless Modify existing project is on.
    if (m_settings.modifyExisting() != Choice::On) {
        return;
    }
    // The project is looked for in the folder the list shows.
    const std::string folder = m_form.projectList()->folder().toStdString();
    std::optional<ProjectRecord> opened;
    try {
        // openProject works on the settings. A RunError is shown as an error and leaves the window
        // as it is; an empty result is reported as a project with no pictures.
        opened = openProject(folder, name.toStdString(), m_settings);
    } catch (const RunError& error) {
        m_dialogs.showMessage(this, fromStd(error.what()), "Error");
        return;
    }
    if (!opened) {
        m_dialogs.showMessage(this, QString("The project \"%1\" holds no pictures.").arg(name),
                              QString());
        return;
    }
    const ProjectRecord& record = *opened;
    m_runDisplay.setCaption(fromStd(record.caption));
    // The sample shows the project's background, looked up in the same folder as the project.
    m_background.loadSample(fromStd(joinPath(folder, record.backgroundName)));
    // A reopened project keeps its prefix for good; its title goes with the box.
    m_form.filePrefixEdit()->hide();
    m_form.filePrefixLabel()->hide();
}

QString MainWindow::checkBeforeRun() const {
    const auto problem = checkRun(m_settings);
    return problem ? fromStd(problem->message) : QString();
}

void MainWindow::startRun() {
    const QString problem = checkBeforeRun();
    if (!problem.isEmpty()) {
        m_dialogs.showMessage(this, problem, QString());
        return;
    }
    // Made or checked last, so that nothing is made for a run refused for another reason.
    if (!prepareDestination()) {
        return;
    }
    m_runDisplay.resetProgress(m_settings.webReady());
    // Each start makes a new WindowRun in place of any earlier one.
    m_run = std::make_unique<WindowRun>(*this, m_runDisplay, m_settings, m_appFolder);
    m_binding.setRunning(true);
    // The callback gets either a failure, or no failure and the path that runEnded opens.
    m_run->start([this](std::exception_ptr failure, const QString& tocPath) {
        runFinished(failure, tocPath);
    });
}

bool MainWindow::isRunning() const {
    return m_run != nullptr && m_run->isRunning();
}

void MainWindow::stopRun() {
    if (!isRunning()) {
        return;
    }
    // Stopping only asks the run to end. The button is then disabled and relabelled, so it cannot
    // be pressed twice.
    m_run->requestStop();
    QPushButton* stop = m_form.stopButton();
    stop->setEnabled(false);
    stop->setText("Stopping...");
}

void MainWindow::runFinished(std::exception_ptr failure, const QString& tocPath) {
    // The binding leaves running mode first, whatever the outcome.
    m_binding.setRunning(false);
    if (!failure) {
        runEnded(tocPath);
        return;
    }
    try {
        // The failure is rethrown so it can be sorted by type. std::exception must stay last, or
        // it would catch every type listed before it.
        std::rethrow_exception(failure);
    } catch (const SettingsError& error) {
        // Nothing was touched: the window stays for another try.
        m_binding.showAll();
        m_pictureOptions->showAll();
        m_dialogs.showMessage(this, fromStd(error.what()), QString());
    } catch (const GalleryBusyError& error) {
        // A busy gallery is handled like a settings error: the values are shown again and the
        // window stays open.
        m_binding.showAll();
        m_pictureOptions->showAll();
        m_dialogs.showMessage(this, fromStd(error.what()), QString());
    } catch (const RunStopped& error) {
        m_dialogs.showMessage(this, fromStd(error.what()), "Stopped");
        endProgram();
    } catch (const FileQueryError& error) {
        // A file query error is reported through its own report text rather than what().
        m_dialogs.showMessage(this, fromStd(error.reportText()), "Error");
        endProgram();
    } catch (const std::exception& error) {
        // A run never hands the window back: report the failure and end.
        m_dialogs.showMessage(this, fromStd(error.what()), "Error");
        endProgram();
    }
}

void MainWindow::runStarted() {
    // The run display shows what stays; the link picker comes and goes on its own.
    const QWidget* const staying[] = {m_form.helpBrowser(), m_form.previewLabel(),
                                      m_form.previewCaptionLabel(), m_hyperlinkPicker};
    // Only direct children are hidden. Everything but the four staying widgets goes, the focus
    // ring and any About box among them, and the run display is then shown.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (std::find(std::begin(staying), std::end(staying), child) == std::end(staying)) {
            child->hide();
        }
    }
    m_runDisplay.show();
    m_background.hidePicker();
    if (m_about != nullptr) {
        m_about->close();
    }
}

void MainWindow::runEnded(const QString& sitePath) {
    if (!sitePath.isEmpty()) {
        // An empty path skips opening the site; either way the program ends.
        m_openUrl(sitePath);
    }
    endProgram();
}

void MainWindow::endProgram() {
    m_background.hidePicker();
    m_endProgram();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing during a run only asks the run to stop and keeps the window. A close once no run is
    // going goes through.
    if (isRunning()) {
        stopRun();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool MainWindow::focusNextPrevChild(bool next) {
    // The controls are made part by part; Tab goes through them as they are read.
    return focusNextInReadingOrder(*this, next) || QWidget::focusNextPrevChild(next);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    skin::paintBackground(painter, rect());
}

} // namespace vistrel
