#include "shell/main_window_form.h"

#include "bridge/qt_text.h"
#include "common/choice_words.h"
#include "common/gallery_files.h"
#include "pickers/drive_list.h"
#include "pickers/file_list.h"
#include "pickers/folder_list.h"
#include "shell/clickable_label.h"
#include "shell/control_names.h"
#include "shell/skin.h"
#include "shell/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTextBrowser>
#include <algorithm>

namespace vistrel {

namespace {

// Under the classic layout, one more band for the newer settings.
constexpr int kWindowHeight = 7350 + 360;

struct TilePlace {
    const char* name;
    const char* picture;
    const char* tip;
    int left;
};

constexpr TilePlace kTilePlaces[] = {
    {controls::kSatinTile, "cloth044.jpg", "Satin Cloth Background", 5160},
    {controls::kMarbleTile, "marb017.jpg", "Dark Brown Marble Background", 6440},
    {controls::kPlantTile, "natfl004.jpg", "Plant Background", 7720},
    {controls::kBlueClothTile, "paper006.gif", "Blue Cloth Background", 9000},
};

// A short list of fixed entries shows them all, however large the text: as tall as its
// rows, never shorter than its place.
void showEveryRow(QListWidget* list) {
    int rows = 0;
    for (int row = 0; row < list->count(); ++row) {
        rows += list->sizeHintForRow(row);
    }
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->resize(list->width(), std::max(list->height(), rows + 2 * list->frameWidth()));
}

} // namespace

MainWindowForm::MainWindowForm(QWidget& window) : m_window(window) {
    setUpWindow();
    buildSourceSide();
    buildDestinationSide();
    buildAppearance();
    buildRunDisplay();
    // A title names its control for a screen reader, as a caption beside a box does.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {m_sourceFolderLabel, m_sourceFolderEdit},
        {m_picturesPerPageLabel, m_picturesPerPageList},
        {m_pageTitleLabel, m_pageTitleEdit},
        {m_filePrefixLabel, m_filePrefixEdit},
        {m_destinationFolderLabel, m_destinationFolderEdit},
        {m_scaleSliderLabel, m_scaleSlider},
        {m_scaleLabel, m_scaleEdit},
        {m_textColorLabel, m_textColorButton},
        {m_backgroundLabel, m_backgroundEdit},
    };
    for (const auto& [label, control] : buddies) {
        label->setBuddy(control);
    }
}

void MainWindowForm::setUpWindow() {
    m_window.setObjectName(controls::kMainWindow);
    m_window.setWindowTitle("Vistrel - web gallery maker");
    m_window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint);
    // The layout is measured for a sans serif face of 11 pixels; the window's text is the
    // desktop's size (never smaller), and the layout grows with it. A narrow face keeps every
    // caption inside its place. Set before the controls, which take their fonts from it.
    const int desktopPixels = QFontInfo(QApplication::font()).pixelSize();
    setLayoutScale(std::max(1.0, desktopPixels / 11.0));
    m_window.setFixedSize(twipsToPixels(10125), twipsToPixels(kWindowHeight));
    QFont text = m_window.font();
    text.setFamilies(
        {"Liberation Sans", "Arial", "Nimbus Sans", "DejaVu Sans Condensed", "DejaVu Sans"});
    text.setPixelSize(layoutPixels(11));
    m_window.setFont(text);
}

void MainWindowForm::buildSourceSide() {
    QWidget* w = &m_window;
    m_sourceDriveList = place(new DriveList(w), controls::kSourceDrive, twipsRect(0, 0, 855, 315));
    m_sourceFolderList =
        place(new FolderList(w), controls::kSourceFolderList, twipsRect(840, 0, 4215, 990));
    m_sourceFolderEdit =
        place(new QLineEdit(w), controls::kSourceFolder, twipsRect(480, 960, 4575, 285));
    // Longer than its caption, which fits either way: the band is drawn at the width it has
    // always had.
    m_sourceFolderLabel =
        place(new ClickableLabel("Image Source Directory", w), controls::kSourceFolderLabel,
              twipsRect(1440, 1320, 2175 + 300, 255));
    m_sourceFolderLabel->setAutoFillBackground(true);

    m_jpgBox = place(new QCheckBox("&JPG", w), controls::kJpgBox, twipsRect(480, 1560, 855, 255));
    // The box with its caption is wider than 615 twips in our font.
    m_gifBox =
        place(new QCheckBox("G&IF", w), controls::kGifBox, twipsRect(1440, 1560, 615 + 120, 255));
    m_bmpBox = place(new QCheckBox("&BMP", w), controls::kBmpBox, twipsRect(2280, 1560, 735, 255));
    for (QCheckBox* box : {m_jpgBox, m_gifBox, m_bmpBox}) {
        skin::useOptionColors(box);
    }

    m_picturesPerPageList =
        place(new QListWidget(w), controls::kPicturesPerPage, twipsRect(3120, 1560, 615, 450));
    for (const ChoiceWord<PageLayout>& layout : kLayoutWords) {
        m_picturesPerPageList->addItem(layout.label);
    }
    showEveryRow(m_picturesPerPageList);
    m_picturesPerPageList->setToolTip("The number of images to be placed on each web page");
    m_picturesPerPageLabel =
        place(new ClickableLabel("Pictures per page", w), controls::kPicturesPerPageLabel,
              twipsRect(3840, 1560, 1095, 495));
    m_picturesPerPageLabel->setWordWrap(true);
    m_picturesPerPageLabel->setStyleSheet(skin::kTitleText);

    // Centred over the title box as ever, but no wider than its text needs, so that the
    // pictures-per-page list may reach down beside it.
    m_pageTitleLabel = place(new ClickableLabel("Web Title", w), controls::kPageTitleLabel,
                             twipsRect(2055, 2040, 1065, 255));
    m_pageTitleLabel->setAlignment(Qt::AlignCenter);
    m_pageTitleLabel->setStyleSheet(skin::kTitleText);
    m_pageTitleEdit =
        place(new QLineEdit(w), controls::kPageTitle, twipsRect(240, 2280, 4815, 285));
    m_pageTitleEdit->setToolTip("Enter a title to be placed at the top of each web page");
    m_filePrefixEdit =
        place(new QLineEdit(w), controls::kFilePrefix, twipsRect(240, 2640, 1815, 285));
    m_filePrefixEdit->setToolTip("The prefix is used as the base for all of the files that "
                                 "will be created");
    m_filePrefixLabel = place(new ClickableLabel("Enter short file prefix here.", w),
                              controls::kFilePrefixLabel, twipsRect(2160, 2700, 2655, 285));
    m_filePrefixLabel->setStyleSheet(skin::kTitleText);

    m_helpBrowser =
        place(new QTextBrowser(w), controls::kHelpPane, twipsRect(240, 3000, 4695, 3585));
    auto* hintLabel = place(new QLabel("Click  dialog titles for additional help ", w),
                            controls::kHelpHint, twipsRect(360, 6600, 4575, 375));
    QFont hint = hintLabel->font();
    hint.setPixelSize(layoutPixels(15));
    hint.setBold(true);
    hintLabel->setFont(hint);
    hintLabel->setStyleSheet(skin::kOptionText);
}

void MainWindowForm::buildDestinationSide() {
    QWidget* w = &m_window;
    m_destinationDriveList =
        place(new DriveList(w), controls::kDestinationDrive, twipsRect(5280, 0, 975, 315));
    m_destinationFolderList =
        place(new FolderList(w), controls::kDestinationFolderList, twipsRect(6480, 0, 3375, 990));
    // Under the drive list, beside the folder list it adds to; About moves down to make room.
    m_newFolderButton = place(new QPushButton("&New folder", w), controls::kNewFolder,
                              twipsRect(5160, 330, 1215, 300));
    m_newFolderButton->setStyleSheet(QString(skin::kSkinnedButton) +
                                     "QPushButton { padding: 0px; }");
    m_newFolderButton->setToolTip("Make a new folder in the destination folder shown");
    m_aboutButton =
        place(new QPushButton("&About", w), controls::kAbout, twipsRect(5160, 645, 1215, 300));
    m_aboutButton->setStyleSheet(QString(skin::kSkinnedButton) + "QPushButton { padding: 0px; }");
    m_destinationFolderEdit =
        place(new QLineEdit(w), controls::kDestinationFolder, twipsRect(5280, 960, 4575, 285));
    m_destinationFolderLabel =
        place(new ClickableLabel("Web Page Destination Directory", w),
              controls::kDestinationFolderLabel, twipsRect(5640, 1320, 3615, 255));
    m_destinationFolderLabel->setAlignment(Qt::AlignCenter);
    m_destinationFolderLabel->setAutoFillBackground(true);

    const auto option = [w](const char* name, const char* text, const char* tip,
                            const QRect& rect) {
        auto* box = place(new QCheckBox(text, w), name, rect);
        box->setToolTip(tip);
        skin::useOptionColors(box);
        return box;
    };
    m_keepNamesBox = option(controls::kKeepNames, "&Keep Current Image names",
                            "Keeps the image names and copies them to the web page directory",
                            twipsRect(5400, 1680, 2415, 255));
    // The caption needs the room in our font.
    m_modifyExistingBox = option(controls::kModifyExisting, "Modify &Existing Project",
                                 "Use this to change the size or edit existing web pages",
                                 twipsRect(7800, 1680, 1935 + 300, 255));
    // The longest caption of the column: the project list beside it leaves it the room.
    m_manualCaptionsBox =
        option(controls::kManualCaptions, "&Manually add picture captions",
               "When checked, you will be shown each image and prompted for the caption",
               twipsRect(5400, 2010, 2625, 255));
    // The caption needs the room in our font, and in the wider fallback faces too.
    m_captionLinksBox =
        option(controls::kCaptionLinks, "Add caption &Hyperlinks",
               "Create a hyperlink for each image caption", twipsRect(5400, 2340, 1935 + 480, 255));
    m_askForEachPictureBox =
        option(controls::kAskForEachPicture, "&Prompt for accept or Reject",
               "Add only the files you want to the web page", twipsRect(5400, 2670, 2415, 255));
    m_projectList =
        place(new FileList(w), controls::kProjectList, twipsRect(8040, 2040, 1575, 870));
    // In the free band under the buttons, beside the help hint, so that no control moves;
    // short enough to leave room for the originals' box beside it.
    m_webReadyBox = option(controls::kWebReady, "&Web-ready pictures",
                           "Publish thumbnails and sized display copies with pages that fit any "
                           "screen, instead of the full-size originals",
                           twipsRect(5160, 6660, 2520, 285));
    m_projectList->setPattern(fromStd(galleryFiles::projectWildcard()));
}

void MainWindowForm::buildAppearance() {
    QWidget* w = &m_window;
    m_scaleSlider = place(new QSlider(Qt::Horizontal, w), controls::kScaleSlider,
                          twipsRect(5400, 3000, 4215, 495));
    m_scaleSlider->setRange(0, 1000);
    m_scaleSlider->setPageStep(50);
    m_scaleSlider->setTickInterval(100);
    m_scaleSlider->setTickPosition(QSlider::TicksBelow);
    m_scaleSlider->setToolTip(
        "The Image scaler changes the size the images are shown on the web page");
    m_scaleSliderLabel =
        place(new ClickableLabel("Smaller             Image scaling              Larger", w),
              controls::kScaleSliderLabel, twipsRect(5400, 3480, 4215, 255));
    m_scaleSliderLabel->setAlignment(Qt::AlignCenter);
    m_scaleSliderLabel->setAutoFillBackground(true);
    // Set against the scale box, in the window's own size of text: it reaches as far left
    // as the slider for the room that needs.
    m_scaleLabel = place(new ClickableLabel("Modify Image Scale by a factor of  ", w),
                         controls::kScaleLabel, twipsRect(5400, 3720, 2880, 285));
    m_scaleLabel->setToolTip("Enter the exact scale to use for the image display");
    m_scaleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_scaleLabel->setStyleSheet(skin::kOptionText);
    // Room for a slider scale with all three decimals, such as 1.234.
    m_scaleEdit = place(new QLineEdit(w), controls::kScale, twipsRect(8280, 3720, 495 + 120, 285));

    m_textColorButton =
        place(new QPushButton(w), controls::kTextColor, twipsRect(5160, 4080, 480, 480));
    m_textColorButton->setStyleSheet(skin::kSphereButton);
    m_textColorButton->setToolTip("Choose the colour of the title and caption text");
    m_textColorLabel = place(new ClickableLabel("Select Web Text Color", w),
                             controls::kTextColorLabel, twipsRect(5760, 4080, 855, 615));
    m_textColorLabel->setWordWrap(true);
    m_textColorLabel->setToolTip("Click on the sphere to the right to select the color of the "
                                 "title and caption text");
    m_textColorLabel->setStyleSheet(skin::kOptionText);

    m_sampleLabel = place(new QLabel(w), controls::kSample, twipsRect(6720, 4080, 1695, 615));
    m_sampleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_sampleLabel->setFrameShape(QFrame::Box);
    m_sampleLabel->setToolTip("This is how your background and text will look together");
    m_sampleTextLabel = place(new QLabel("Sample Text", m_sampleLabel), controls::kSampleText,
                              twipsRect(0, 0, 1695, 615));
    m_sampleTextLabel->setAlignment(Qt::AlignCenter);
    QFont sampleFont = m_sampleTextLabel->font();
    sampleFont.setPixelSize(layoutPixels(13));
    sampleFont.setBold(true);
    m_sampleTextLabel->setFont(sampleFont);
    m_sampleTextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_backgroundBrowserButton =
        place(new QPushButton("Background\nImage\nB&rowser", w), controls::kBackgroundBrowser,
              twipsRect(8520, 4080, 1095, 615));
    m_backgroundBrowserButton->setStyleSheet(
        QString(skin::kSkinnedButton) +
        QString("QPushButton { font-size: %1px; padding: 0px; }").arg(layoutPixels(10)));
    m_backgroundBrowserButton->setToolTip("Pick Background image from disk");

    for (std::size_t i = 0; i < m_backgroundTiles.size(); ++i) {
        const TilePlace& tile = kTilePlaces[i];
        auto* box = place(new ClickableLabel(QString(), w), tile.name,
                          twipsRect(tile.left, 4800, 615, 495));
        box->setToolTip(tile.tip);
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        m_backgroundTiles[i] = {box, tile.picture};
    }
    m_backgroundLabel = place(new ClickableLabel("Select a WEB Page background ", w),
                              controls::kBackgroundLabel, twipsRect(5040, 5400, 4575, 255));
    m_backgroundLabel->setAlignment(Qt::AlignCenter);
    m_backgroundLabel->setToolTip("Select a background for the web pages or Key-in your own below");
    m_backgroundLabel->setStyleSheet(skin::kOptionText);
    m_backgroundEdit =
        place(new QLineEdit(w), controls::kBackground, twipsRect(5160, 5640, 4455, 285));

    m_generateButton = place(new QPushButton("&Generate Web Site", w), controls::kGenerate,
                             twipsRect(6000, 6000, 2295, 495));
    m_cancelButton =
        place(new QPushButton("&Cancel", w), controls::kCancel, twipsRect(8400, 6000, 1215, 495));
}

void MainWindowForm::buildRunDisplay() {
    QWidget* w = &m_window;
    m_previewLabel = place(new QLabel(w), controls::kPreview, twipsRect(360, 2640, 5415, 3945));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setStyleSheet("background: rgba(0, 0, 0, 40); color: white;");
    m_previewLabel->hide();
    m_previewCaptionLabel =
        place(new QLabel(w), controls::kPreviewCaption, twipsRect(360, 6600, 5415, 255));
    m_previewCaptionLabel->setAlignment(Qt::AlignCenter);
    m_previewCaptionLabel->setStyleSheet(skin::kOptionText);
    // It shares its place with the help hint: it comes forward with the run.
    m_previewCaptionLabel->hide();
    // In the place of Cancel, which goes with the other settings.
    m_stopButton =
        place(new QPushButton("&Stop", w), controls::kStop, twipsRect(8400, 6000, 1215, 495));
    m_stopButton->setToolTip("Stop the run after the picture in hand; the gallery stays as it was");
    m_stopButton->hide();

    // Yellow words and red numbers need a dark ground to be read.
    const auto progress = [w](const char* name, const QString& text, const QRect& rect,
                              bool number) {
        auto* label = place(new QLabel(text, w), name, rect);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(number ? "color: #ff7070; font-weight: bold; background: #26302f;"
                                    : "color: rgb(255, 255, 0); background: #26302f;");
        label->hide();
        return label;
    };
    // The step's name takes the room of its longest, "Making video clips"; the counts keep
    // room for four digits.
    m_processingLabel =
        progress(controls::kProcessingLabel, "Processing", twipsRect(5880, 6600, 1680, 255), false);
    m_pictureNumberLabel =
        progress(controls::kPictureNumber, QString(), twipsRect(7560, 6600, 600, 255), true);
    m_ofLabel = progress(controls::kOfLabel, "of", twipsRect(8160, 6600, 360, 255), false);
    m_pictureCountLabel =
        progress(controls::kPictureCount, QString(), twipsRect(8520, 6600, 1095, 255), true);
}

} // namespace vistrel
