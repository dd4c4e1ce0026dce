/*
 * Builds and lays out every control of the main window in one pass and keeps a pointer to each,
 * but connects no behaviour. The constructor first sets the window's title, fixed size, layout
 * scale and font. It then builds the source side, the destination side, the appearance settings
 * and the run display, in that order, and last pairs each title label with its control as a buddy.
 * Every control is made as a child of the window, so the window deletes them, not this class. The
 * run display's controls start hidden, and several of them share places with settings controls.
 */
#pragma once

#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTextBrowser;
class QWidget;

namespace vistrel {

class ClickableLabel;
class DriveList;
class FileList;
class FolderList;

// A ready-made background: its tile and the picture of the application folder it shows.
struct BackgroundTile {
    // Set by the constructor, one tile per entry of a fixed four-entry table, laid out left to
    // right along one row; the box is a child of the window.
    ClickableLabel* box = nullptr;
    // Only a file name, such as cloth044.jpg, with no folder in it.
    QString picture;
};

// The main window's controls, made in their places (twips) with their captions, tips and
// looks, and nothing connected: the window's parts give them their behaviour.
class MainWindowForm {
public:
    // Sets up the window itself (title, fixed size, font) and makes its controls.
    explicit MainWindowForm(QWidget& window);

    // Each accessor returns a control that the constructor has already made. The form has no
    // setters and builds nothing after construction, so a returned pointer stays valid as long as
    // the window keeps that child.
    DriveList* sourceDriveList() const { return m_sourceDriveList; }
    FolderList* sourceFolderList() const { return m_sourceFolderList; }
    QLineEdit* sourceFolderEdit() const { return m_sourceFolderEdit; }
    ClickableLabel* sourceFolderLabel() const { return m_sourceFolderLabel; }
    QCheckBox* jpgBox() const { return m_jpgBox; }
    QCheckBox* gifBox() const { return m_gifBox; }
    QCheckBox* bmpBox() const { return m_bmpBox; }
    QListWidget* picturesPerPageList() const { return m_picturesPerPageList; }
    ClickableLabel* picturesPerPageLabel() const { return m_picturesPerPageLabel; }
    ClickableLabel* pageTitleLabel() const { return m_pageTitleLabel; }
    QLineEdit* pageTitleEdit() const { return m_pageTitleEdit; }
    QLineEdit* filePrefixEdit() const { return m_filePrefixEdit; }
    ClickableLabel* filePrefixLabel() const { return m_filePrefixLabel; }
    QTextBrowser* helpBrowser() const { return m_helpBrowser; }

    DriveList* destinationDriveList() const { return m_destinationDriveList; }
    FolderList* destinationFolderList() const { return m_destinationFolderList; }
    QPushButton* aboutButton() const { return m_aboutButton; }
    QPushButton* newFolderButton() const { return m_newFolderButton; }
    QLineEdit* destinationFolderEdit() const { return m_destinationFolderEdit; }
    ClickableLabel* destinationFolderLabel() const { return m_destinationFolderLabel; }
    QCheckBox* keepNamesBox() const { return m_keepNamesBox; }
    QCheckBox* webReadyBox() const { return m_webReadyBox; }
    QCheckBox* modifyExistingBox() const { return m_modifyExistingBox; }
    QCheckBox* manualCaptionsBox() const { return m_manualCaptionsBox; }
    QCheckBox* captionLinksBox() const { return m_captionLinksBox; }
    QCheckBox* askForEachPictureBox() const { return m_askForEachPictureBox; }
    FileList* projectList() const { return m_projectList; }

    // Ranges from 0 to 1000, with a page step of 50 and a tick every 100. The scale box beside it
    // is wide enough for a value with three decimals, such as 1.234.
    QSlider* scaleSlider() const { return m_scaleSlider; }
    ClickableLabel* scaleSliderLabel() const { return m_scaleSliderLabel; }
    ClickableLabel* scaleLabel() const { return m_scaleLabel; }
    QLineEdit* scaleEdit() const { return m_scaleEdit; }
    QPushButton* textColorButton() const { return m_textColorButton; }
    ClickableLabel* textColorLabel() const { return m_textColorLabel; }
    QLabel* sampleLabel() const { return m_sampleLabel; }
    QLabel* sampleTextLabel() const { return m_sampleTextLabel; }
    QPushButton* backgroundBrowserButton() const { return m_backgroundBrowserButton; }
    const std::array<BackgroundTile, 4>& backgroundTiles() const { return m_backgroundTiles; }
    ClickableLabel* backgroundLabel() const { return m_backgroundLabel; }
    QLineEdit* backgroundEdit() const { return m_backgroundEdit; }
    QPushButton* generateButton() const { return m_generateButton; }
    // Stop takes exactly Cancel's rectangle and starts hidden, so only one of the two should be
    // visible at a time.
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* stopButton() const { return m_stopButton; }

    // All six start hidden. The preview overlaps the help pane, and the preview caption takes the
    // help hint's place, so those settings controls must be hidden whenever these are shown.
    QLabel* previewLabel() const { return m_previewLabel; }
    QLabel* previewCaptionLabel() const { return m_previewCaptionLabel; }
    QLabel* processingLabel() const { return m_processingLabel; }
    QLabel* pictureNumberLabel() const { return m_pictureNumberLabel; }
    QLabel* ofLabel() const { return m_ofLabel; }
    QLabel* pictureCountLabel() const { return m_pictureCountLabel; }

private:
    // In this order: the order of making is the order of stacking (Tab follows the places).
    void setUpWindow();
    void buildSourceSide();
    void buildDestinationSide();
    void buildAppearance();
    void buildRunDisplay();

    // A reference, not an owner: the window must outlive the form, because every control pointer
    // below is one of the window's children.
    QWidget& m_window;

    DriveList* m_sourceDriveList = nullptr;
    FolderList* m_sourceFolderList = nullptr;
    QLineEdit* m_sourceFolderEdit = nullptr;
    ClickableLabel* m_sourceFolderLabel = nullptr;
    QCheckBox* m_jpgBox = nullptr;
    QCheckBox* m_gifBox = nullptr;
    QCheckBox* m_bmpBox = nullptr;
    QListWidget* m_picturesPerPageList = nullptr;
    ClickableLabel* m_picturesPerPageLabel = nullptr;
    ClickableLabel* m_pageTitleLabel = nullptr;
    QLineEdit* m_pageTitleEdit = nullptr;
    QLineEdit* m_filePrefixEdit = nullptr;
    ClickableLabel* m_filePrefixLabel = nullptr;
    QTextBrowser* m_helpBrowser = nullptr;

    DriveList* m_destinationDriveList = nullptr;
    FolderList* m_destinationFolderList = nullptr;
    QPushButton* m_aboutButton = nullptr;
    QPushButton* m_newFolderButton = nullptr;
    QLineEdit* m_destinationFolderEdit = nullptr;
    ClickableLabel* m_destinationFolderLabel = nullptr;
    QCheckBox* m_keepNamesBox = nullptr;
    QCheckBox* m_webReadyBox = nullptr;
    QCheckBox* m_modifyExistingBox = nullptr;
    QCheckBox* m_manualCaptionsBox = nullptr;
    QCheckBox* m_captionLinksBox = nullptr;
    QCheckBox* m_askForEachPictureBox = nullptr;
    FileList* m_projectList = nullptr;

    QSlider* m_scaleSlider = nullptr;
    ClickableLabel* m_scaleSliderLabel = nullptr;
    ClickableLabel* m_scaleLabel = nullptr;
    QLineEdit* m_scaleEdit = nullptr;
    QPushButton* m_textColorButton = nullptr;
    ClickableLabel* m_textColorLabel = nullptr;
    QLabel* m_sampleLabel = nullptr;
    QLabel* m_sampleTextLabel = nullptr;
    QPushButton* m_backgroundBrowserButton = nullptr;
    // The loop that fills this array runs over its size, four, and reads the tile table at the
    // same index. The table therefore needs at least as many entries as the array has.
    std::array<BackgroundTile, 4> m_backgroundTiles;
    ClickableLabel* m_backgroundLabel = nullptr;
    QLineEdit* m_backgroundEdit = nullptr;
    QPushButton* m_generateButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_stopButton = nullptr;

    // The progress labels are drawn as light text on a dark ground; the count labels leave room
    // for four digits.
    QLabel* m_previewLabel = nullptr;
    QLabel* m_previewCaptionLabel = nullptr;
    QLabel* m_processingLabel = nullptr;
    QLabel* m_pictureNumberLabel = nullptr;
    QLabel* m_ofLabel = nullptr;
    QLabel* m_pictureCountLabel = nullptr;
};

} // namespace vistrel
