/*
 * Builds the fixed-size main window from controls placed at twip coordinates and keeps those
 * controls in step with a GenerationSettings model in both directions. Control signals call model
 * setters, and the model's observer calls settingChanged, which updates the controls while
 * m_syncing stops the change from echoing back. The folder lists drive the source and destination
 * settings, the destination feeds the .pdx project list, and clicking a caption loads its help
 * page from the application folder. Generate validates the settings and runs a GalleryRun with
 * this window as its host, which drives the window through methods such as hideSettingsControls,
 * showPreview and setProgressNumber.
 */
#include "main_window.h"

#include "about_dialog.h"
#include "app_info.h"
#include "background_picker.h"
#include "clickable_label.h"
#include "dialog_service.h"
#include "drive_list.h"
#include "file_list.h"
#include "file_query_error.h"
#include "folder_list.h"
#include "gallery_lock.h"
#include "gallery_run.h"
#include "hyperlink_picker.h"
#include "page_layout.h"
#include "path_helpers.h"
#include "project_file_reader.h"
#include "qt_run_host.h"
#include "run_error.h"
#include "skin.h"
#include "twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextBrowser>
#include <QUrl>
#include <cmath>
#include <filesystem>

namespace vistrel {

namespace {

// A built-in background tile holds its object name, its picture file in the application folder,
// its tooltip and its left edge in twips. All tiles share the same top, width and height.
struct Tile {
    const char* name;
    const char* file;
    const char* tip;
    int left;
};

constexpr Tile kTiles[] = {
    {"Picture1", "cloth044.jpg", "Satin Cloth Background", 5160},
    {"Picture3", "marb017.jpg", "Dark Brown Marble Background", 6440},
    {"Picture5", "natfl004.jpg", "Plant Background", 7720},
    {"Picture6", "paper006.gif", "Blue Cloth Background", 9000},
};

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Sets the object name and geometry of a new widget and returns it, so that creating and placing a
// widget fits in one expression.
template <typename W> W* place(W* widget, const char* name, const QRect& rect) {
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}

} // namespace

// Maps a slider position from 0 to 1000 onto scale text equal to position/500. For example, 625
// becomes 1250 thousandths, which gives "1" and the fraction "250", trimmed to "1.25". A position
// of 500 gives "1", and 1 gives "0.002".
QString scaleTextForPosition(int position) {
    // position / 500 has at most three decimals: work in thousandths to stay exact.
    const int thousandths = position * 2;
    QString text = QString::number(thousandths / 1000);
    int fraction = thousandths % 1000;
    if (fraction != 0) {
        QString digits = QString("%1").arg(fraction, 3, 10, QChar('0'));
        while (digits.endsWith('0')) {
            digits.chop(1);
        }
        text += '.' + digits;
    }
    return text;
}

// Inverts scaleTextForPosition by multiplying the scale by 500 and rounding. For example, "0.75"
// gives 375. Text that parseScale rejects, or a scale above 2 such as "2.5" (which gives 1250),
// returns nothing, so the slider stays where it is.
std::optional<int> positionForScaleText(const QString& text) {
    const auto scale = parseScale(text.toStdString());
    if (!scale) {
        return std::nullopt;
    }
    const double position = std::nearbyint(*scale * 500.0);
    if (position < 0.0 || position > 1000.0) {
        return std::nullopt;
    }
    return static_cast<int>(position);
}

// Order matters here. Every widget must exist before connectControls wires them, and the observer
// is added before startUp so that changes made while starting up also reach settingChanged.
MainWindow::MainWindow(GenerationSettings& settings, DialogService& dialogs,
                       const QString& appFolder, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_dialogs(dialogs), m_appFolder(appFolder) {
    setObjectName("picpost");
    setWindowTitle("Vistrel - web gallery maker");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The window size is given in twips and converted to pixels, like every other geometry in this
    // file.
    setFixedSize(twipsToPixels(10125), twipsToPixels(7350));
    // The layout is measured for a small sans serif face of 11 pixels; a narrow one keeps
    // every caption inside its place.
    QFont small = font();
    small.setFamilies(
        {"Liberation Sans", "Arial", "Nimbus Sans", "DejaVu Sans Condensed", "DejaVu Sans"});
    small.setPixelSize(11);
    setFont(small);

    // Quitting and opening a result go through these stored functions, which endProgram and
    // openResult call.
    m_endProgram = [] { QCoreApplication::exit(0); };
    m_openUrl = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    buildLeftHalf();
    buildRightHalf();
    buildAppearance();
    buildRunDisplay();
    m_hyperlinkPicker = new HyperlinkPicker(this);
    connectControls();
    m_settings.addObserver([this](Setting which) { settingChanged(which); });
    startUp();
}

// The background picker is created without a parent, so Qt's deletion of child widgets never
// reaches it, and it is deleted here.
MainWindow::~MainWindow() {
    delete m_backgroundPicker;
}

// Resolves a file name such as a help page or a tile picture against the application folder.
QString MainWindow::appPath(const char* name) const {
    return fromStd(joinPath(m_appFolder.toStdString(), name));
}

// Some widths add a margin to their twip size so that captions fit the chosen font. Clickable
// captions show their matching help page.
void MainWindow::buildLeftHalf() {
    m_drive1 = place(new DriveList(this), "Drive1", twipsRect(0, 0, 855, 315));
    m_dir1 = place(new FolderList(this), "Dir1", twipsRect(840, 0, 4215, 990));
    m_sname = place(new QLineEdit(this), "sname", twipsRect(480, 960, 4575, 285));
    auto* label1 = place(new ClickableLabel("Image Source Directory", this), "Label1",
                         twipsRect(1440, 1320, 2175 + 300, 255));
    label1->setAutoFillBackground(true);
    connect(label1, &ClickableLabel::clicked, this, [this] { showHelp("sdir.html"); });

    m_chkjpg = place(new QCheckBox("JPG", this), "chkjpg", twipsRect(480, 1560, 855, 255));
    m_chkgif = place(new QCheckBox("GIF", this), "chkgif", twipsRect(1440, 1560, 615 + 120, 255));
    m_chkbmp = place(new QCheckBox("BMP", this), "chkbmp", twipsRect(2280, 1560, 735, 255));
    for (QCheckBox* box : {m_chkjpg, m_chkgif, m_chkbmp}) {
        skin::useOptionColors(box);
    }

    m_perpage = place(new QListWidget(this), "perpage", twipsRect(3120, 1560, 615, 450));
    m_perpage->addItems({"2", "6", "12"});
    m_perpage->setToolTip("The number of images to be placed on each web page");
    // Clicks on a list arrive at its viewport, so the filter is installed there. eventFilter then
    // shows the per-page help on a press.
    m_perpage->viewport()->installEventFilter(this);
    auto* label4 = place(new ClickableLabel("Pictures per page", this), "Label4",
                         twipsRect(3840, 1560, 1095, 495));
    label4->setWordWrap(true);
    label4->setStyleSheet(skin::kTitleText);
    connect(label4, &ClickableLabel::clicked, this, [this] { showHelp("perpage.html"); });

    auto* titlelab =
        place(new ClickableLabel("Web Title", this), "titlelab", twipsRect(1320, 2040, 2535, 255));
    titlelab->setAlignment(Qt::AlignCenter);
    titlelab->setStyleSheet(skin::kTitleText);
    connect(titlelab, &ClickableLabel::clicked, this, [this] { showHelp("title.html"); });
    m_ptitle = place(new QLineEdit(this), "ptitle", twipsRect(240, 2280, 4815, 285));
    m_ptitle->setToolTip("Enter a title to be placed at the top of each web page");
    m_prefix = place(new QLineEdit(this), "prefix", twipsRect(240, 2640, 1815, 285));
    m_prefix->setToolTip("The prefix is used as the base for all of the files that will be "
                         "created");
    m_prefix->installEventFilter(this);
    auto* label5 = place(new ClickableLabel("Enter short file prefix here.", this), "Label5",
                         twipsRect(2160, 2700, 2655, 285));
    label5->setStyleSheet(skin::kTitleText);
    connect(label5, &ClickableLabel::clicked, this, [this] { showHelp("prefix.html"); });

    m_insthtml = place(new QTextBrowser(this), "insthtml", twipsRect(240, 3000, 4695, 3585));
    // Links are not followed inside the pane, so a help page stays in place when a link is
    // clicked.
    m_insthtml->setOpenLinks(false);
    // Help pages take their shared style sheet from the application folder.
    m_insthtml->setSearchPaths({m_appFolder});
    m_label10 = place(new QLabel("Click  dialog titles for additional help ", this), "Label10",
                      twipsRect(360, 6600, 4575, 375));
    QFont hint = m_label10->font();
    hint.setPixelSize(15);
    hint.setBold(true);
    m_label10->setFont(hint);
    m_label10->setStyleSheet(skin::kOptionText);

    m_named = {{"Label1", label1}, {"Label4", label4}, {"titlelab", titlelab}, {"Label5", label5}};
}

void MainWindow::buildRightHalf() {
    m_drive2 = place(new DriveList(this), "Drive2", twipsRect(5280, 0, 975, 315));
    m_dir2 = place(new FolderList(this), "Dir2", twipsRect(6480, 0, 3375, 990));
    m_aboutButton =
        place(new QPushButton("About", this), "Aboutd", twipsRect(5160, 480, 1215, 375));
    m_aboutButton->setStyleSheet(skin::kSkinnedButton);
    m_dname = place(new QLineEdit(this), "dname", twipsRect(5280, 960, 4575, 285));
    auto* label3 = place(new ClickableLabel("Web Page Destination Directory", this), "Label3",
                         twipsRect(5640, 1320, 3615, 255));
    label3->setAlignment(Qt::AlignCenter);
    label3->setAutoFillBackground(true);
    connect(label3, &ClickableLabel::clicked, this, [this] { showHelp("ddir.html"); });

    // Every option box shares the tooltip and option colours, which this helper sets up in one
    // place.
    const auto option = [this](const char* name, const char* text, const char* tip,
                               const QRect& rect) {
        auto* box = place(new QCheckBox(text, this), name, rect);
        box->setToolTip(tip);
        skin::useOptionColors(box);
        return box;
    };
    m_keepname = option("keepname", "Keep Current Image names",
                        "Keeps the image names and copies them to the web page directory",
                        twipsRect(5400, 1680, 2415, 255));
    m_resize = option("resize", "Modify Existing Project",
                      "Use this to change the size or edit existing web pages",
                      twipsRect(7800, 1680, 1935 + 300, 255));
    m_mancaption = option("mancaption", "Manually add picture captions",
                          "When checked, you will be shown each image and prompted for the caption",
                          twipsRect(5400, 2010, 2500, 255));
    m_reflink =
        option("reflink", "Add caption Hyperlinks", "Create a hyperlink for each image caption",
               twipsRect(5400, 2340, 1935 + 480, 255));
    m_accrej =
        option("accrej", "Prompt for accept or Reject",
               "Add only the files you want to the web page", twipsRect(5400, 2670, 2415, 255));
    // Lists the project files (*.pdx) in the destination folder. Clicking one reopens that project
    // through reopenProject.
    m_exfile = place(new FileList(this), "exfile", twipsRect(7920, 2040, 1695, 870));
    m_exfile->setPattern("*.pdx");
    m_named["Label3"] = label3;
}

void MainWindow::buildAppearance() {
    m_slider =
        place(new QSlider(Qt::Horizontal, this), "Slider1", twipsRect(5400, 3000, 4215, 495));
    // 0 to 1000 divided by 500 gives scales from 0 to 2. A page step of 50 moves the scale by 0.1,
    // and ticks fall every 0.2.
    m_slider->setRange(0, 1000);
    m_slider->setPageStep(50);
    m_slider->setTickInterval(100);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setToolTip("The Image scaler changes the size the images are shown on the web page");
    auto* label2 =
        place(new ClickableLabel("Smaller             Image scaling              Larger", this),
              "Label2", twipsRect(5400, 3480, 4215, 255));
    label2->setAlignment(Qt::AlignCenter);
    label2->setAutoFillBackground(true);
    connect(label2, &ClickableLabel::clicked, this, [this] { showHelp("scaler.html"); });
    auto* label6 = place(new ClickableLabel("Modify Image Scale by a factor of  ", this), "Label6",
                         twipsRect(5880, 3720, 2415, 285));
    label6->setToolTip("Enter the exact scale to use for the image display");
    label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont smaller = label6->font();
    smaller.setPixelSize(10);
    label6->setFont(smaller);
    label6->setStyleSheet(skin::kOptionText);
    connect(label6, &ClickableLabel::clicked, this, [this] { showHelp("scaler.html"); });
    m_iscale = place(new QLineEdit(this), "iscale", twipsRect(8280, 3720, 495 + 120, 285));

    m_colorButton = place(new QPushButton(this), "Command3", twipsRect(5160, 4080, 480, 480));
    m_colorButton->setStyleSheet(skin::kSphereButton);
    m_colorButton->setToolTip("Choose the colour of the title and caption text");
    auto* label7 = place(new ClickableLabel("Select Web Text Color", this), "Label7",
                         twipsRect(5760, 4080, 855, 615));
    label7->setWordWrap(true);
    label7->setToolTip("Click on the sphere to the right to select the color of the title and "
                       "caption text");
    label7->setStyleSheet(skin::kOptionText);

    m_samplep = place(new QLabel(this), "samplep", twipsRect(6720, 4080, 1695, 615));
    m_samplep->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_samplep->setFrameShape(QFrame::Box);
    m_samplep->setToolTip("This is how your background and text will look together");
    // The sample text is a child that covers the whole sample box, so it paints over the
    // background picture. Mouse events pass through it.
    m_sampleT = place(new QLabel("Sample Text", m_samplep), "sampleT", twipsRect(0, 0, 1695, 615));
    m_sampleT->setAlignment(Qt::AlignCenter);
    QFont sampleFont = m_sampleT->font();
    sampleFont.setPointSizeF(9.75);
    sampleFont.setBold(true);
    m_sampleT->setFont(sampleFont);
    m_sampleT->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_fbrowse = place(new QPushButton("Background\nImage\nBrowser", this), "fbrowse",
                      twipsRect(8520, 4080, 1095, 615));
    m_fbrowse->setStyleSheet(QString(skin::kSkinnedButton) +
                             "QPushButton { font-size: 9px; padding: 0px; }");
    m_fbrowse->setToolTip("Pick Background image from disk");

    for (const Tile& tile : kTiles) {
        auto* box = place(new ClickableLabel(QString(), this), tile.name,
                          twipsRect(tile.left, 4800, 615, 495));
        box->setToolTip(tile.tip);
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        // Each tile is decoded at the label's size. The same path is captured for the click, which
        // makes it the page background.
        QImageReader reader(appPath(tile.file));
        reader.setScaledSize(box->size());
        box->setPixmap(QPixmap::fromImage(reader.read()));
        const QString path = appPath(tile.file);
        connect(box, &ClickableLabel::clicked, this, [this, path] { chooseTile(path); });
        m_named[tile.name] = box;
    }
    auto* label11 = place(new ClickableLabel("Select a WEB Page background ", this), "Label11",
                          twipsRect(5040, 5400, 4575, 255));
    label11->setAlignment(Qt::AlignCenter);
    label11->setToolTip("Select a background for the web pages or Key-in your own below");
    label11->setStyleSheet(skin::kOptionText);
    connect(label11, &ClickableLabel::clicked, this, [this] { showHelp("bkgrnd.html"); });
    m_bkgrnd = place(new QLineEdit(this), "bkgrnd", twipsRect(5160, 5640, 4455, 285));

    m_generate = place(new QPushButton("Generate Web Site", this), "Command1",
                       twipsRect(6000, 6000, 2295, 495));
    m_cancel = place(new QPushButton("Cancel", this), "Command2", twipsRect(8400, 6000, 1215, 495));
    m_named.insert(
        {{"Label2", label2}, {"Label6", label6}, {"Label7", label7}, {"Label11", label11}});
}

void MainWindow::buildRunDisplay() {
    // The preview area stays hidden until a run shows it in place of the help area.
    m_picscreen = place(new QLabel(this), "picscreen", twipsRect(360, 2640, 5415, 3945));
    m_picscreen->setAlignment(Qt::AlignCenter);
    m_picscreen->setStyleSheet("background: rgba(0, 0, 0, 40); color: white;");
    m_picscreen->hide();
    // The caption sits in the same place as the help hint, which a run hides.
    m_screencaption = place(new QLabel(this), "screencaption", twipsRect(360, 6600, 5415, 255));
    m_screencaption->setAlignment(Qt::AlignCenter);
    m_screencaption->setStyleSheet(skin::kOptionText);

    // Yellow words and red numbers need a dark ground to be read.
    const auto progress = [this](const char* name, const QString& text, const QRect& rect,
                                 bool number) {
        auto* label = place(new QLabel(text, this), name, rect);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(number ? "color: #ff4a4a; font-weight: bold; background: #26302f;"
                                    : "color: rgb(255, 255, 0); background: #26302f;");
        label->hide();
        return label;
    };
    m_label8 = progress("Label8", "Processing", twipsRect(5880, 6600, 1215, 255), false);
    m_clab1 = progress("clab1", QString(), twipsRect(7080, 6600, 615, 255), true);
    m_label9 = progress("Label9", "of", twipsRect(7800, 6600, 375, 255), false);
    m_clab2 = progress("clab2", QString(), twipsRect(8280, 6600, 1335, 255), true);
}

void MainWindow::connectControls() {
    // The chosen drive root goes straight to the source folder list. A root that cannot be opened
    // leaves the list as it was.
    connect(m_drive1, &DriveList::driveChosen, m_dir1, &FolderList::setFolder);
    // The picker path is read back from the model rather than taken from folder, so the background
    // picker opens in the source folder as the model holds it.
    connect(m_dir1, &FolderList::folderChanged, this, [this](const QString& folder) {
        m_drive1->showDriveOf(folder);
        m_settings.setSourceFolder(folder.toStdString());
        m_pickerPath = fromStd(m_settings.sourceFolder());
    });
    connect(m_dir1, &FolderList::clicked, this, [this] { showHelp("sdir.html"); });

    connect(m_drive2, &DriveList::driveChosen, this, [this](const QString& root) {
        m_dir2->setFolder(root);
        showHelp("ddir.html");
    });
    // A new destination refreshes the project list there, whatever the modify option is. This
    // differs from followDestination, which is skipped in modify mode.
    connect(m_dir2, &FolderList::folderChanged, this, [this](const QString& folder) {
        m_drive2->showDriveOf(folder);
        m_settings.setDestinationFolder(folder.toStdString());
        m_exfile->setPattern("*.pdx");
        m_exfile->setFolder(folder);
        m_exfile->refresh();
    });
    connect(m_dir2, &FolderList::folderOpened, this, [this] { showHelp("ddir.html"); });
    connect(m_dir2, &FolderList::clicked, this, [this] { showHelp("ddir.html"); });

    // setText in settingChanged also fires textChanged. textEdited drops those calls while
    // m_syncing is set.
    for (QLineEdit* edit : {m_sname, m_dname, m_ptitle, m_prefix, m_bkgrnd, m_iscale}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { textEdited(edit); });
    }

    for (QCheckBox* box : {m_chkjpg, m_chkgif, m_chkbmp}) {
        connect(box, &QCheckBox::clicked, this,
                [this, box](bool checked) { chooseKind(box, checked); });
    }
    for (QCheckBox* box : {m_keepname, m_accrej, m_reflink, m_resize, m_mancaption}) {
        connect(box, &QCheckBox::clicked, this,
                [this, box](bool checked) { optionClicked(box, checked); });
    }

    // setCurrentItem in settingChanged fires this signal as well, hence the m_syncing check.
    connect(m_perpage, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!m_syncing) {
            m_settings.setPicturesPerPage(pageLayoutFromText(text.toStdString()));
        }
    });
    connect(m_exfile, &FileList::fileClicked, this, &MainWindow::reopenProject);
    connect(m_slider, &QSlider::valueChanged, this, &MainWindow::sliderMoved);
    connect(m_colorButton, &QPushButton::clicked, this, &MainWindow::chooseColor);
    connect(m_fbrowse, &QPushButton::clicked, this, &MainWindow::openBackgroundPicker);
    connect(m_aboutButton, &QPushButton::clicked, this, &MainWindow::openAbout);
    connect(m_generate, &QPushButton::clicked, this, &MainWindow::startRun);
    connect(m_cancel, &QPushButton::clicked, this, &MainWindow::endProgram);
}

// Routes typed text to its own setter. Scale text that parseScale rejects is passed on as no
// scale.
void MainWindow::textEdited(QLineEdit* edit) {
    if (m_syncing) {
        return;
    }
    std::string text = edit->text().toStdString();
    if (edit == m_sname) {
        m_settings.setSourceFolder(std::move(text));
    } else if (edit == m_dname) {
        m_settings.setDestinationFolder(std::move(text));
    } else if (edit == m_ptitle) {
        m_settings.setPageTitle(std::move(text));
    } else if (edit == m_prefix) {
        m_settings.setFilePrefix(std::move(text));
    } else if (edit == m_bkgrnd) {
        m_settings.setBackground(std::move(text));
    } else if (edit == m_iscale) {
        m_settings.setScale(parseScale(text));
    }
}

// Each option also shows its help page, except manual captions, which has none.
void MainWindow::optionClicked(QCheckBox* box, bool checked) {
    const Choice value = checked ? Choice::On : Choice::Off;
    if (box == m_keepname) {
        m_settings.setKeepNames(value);
        showHelp("keepname.html");
    } else if (box == m_accrej) {
        m_settings.setAskForEachPicture(value);
        showHelp("accrej.html");
    } else if (box == m_reflink) {
        m_settings.setCaptionLinks(value);
        showHelp("hylink.html");
    } else if (box == m_resize) {
        m_settings.setModifyExisting(value);
        showHelp("resize.html");
    } else if (box == m_mancaption) {
        m_settings.setManualCaptions(value);
    }
}

// m_pickerState 0 means no background picker is pending, so a background change loads the sample
// directly.
void MainWindow::startUp() {
    showHelp("instruct.html");
    m_sampleT->setStyleSheet("color: black; background: transparent;");
    m_settings.applyStartupDefaults(m_appFolder.toStdString());
    // The model may already have held these values: show them all the same.
    for (const Setting which :
         {Setting::SourceFolder, Setting::DestinationFolder, Setting::PictureKind,
          Setting::PicturesPerPage, Setting::PageTitle, Setting::FilePrefix, Setting::KeepNames,
          Setting::AskForEachPicture, Setting::ManualCaptions, Setting::CaptionLinks,
          Setting::ModifyExisting, Setting::Background, Setting::Scale, Setting::TextColor}) {
        settingChanged(which);
    }
    // The lists open after the boxes show their values. A folder that cannot be opened leaves its
    // list empty while the box still shows the text.
    m_dir1->setFolder(fromStd(m_settings.sourceFolder()));
    m_dir2->setFolder(fromStd(m_settings.destinationFolder()));
    m_pickerState = 0;
}

void MainWindow::settingChanged(Setting which) {
    // Show the new value without echoing it back into the model.
    m_syncing = true;
    const auto showText = [](QLineEdit* edit, const std::string& text) {
        const QString value = QString::fromStdString(text);
        if (edit->text() != value) {
            edit->setText(value);
        }
    };
    switch (which) {
    case Setting::SourceFolder:
        showText(m_sname, m_settings.sourceFolder());
        break;
    case Setting::DestinationFolder:
        showText(m_dname, m_settings.destinationFolder());
        // In modify mode the project list stays where reopenProject put it, instead of following
        // the typed destination.
        if (m_settings.modifyExisting() != Choice::On) {
            followDestination(fromStd(m_settings.destinationFolder()));
        }
        break;
    case Setting::PictureKind:
        m_chkjpg->setChecked(m_settings.pictureKind() == ImageKind::Jpg);
        m_chkgif->setChecked(m_settings.pictureKind() == ImageKind::Gif);
        m_chkbmp->setChecked(m_settings.pictureKind() == ImageKind::Bmp);
        break;
    // A missing layout, or one that is not among the rows "2", "6" and "12", clears the selection,
    // because the search finds no row.
    case Setting::PicturesPerPage: {
        const auto layout = m_settings.picturesPerPage();
        const auto found = m_perpage->findItems(
            layout ? fromStd(pageLayoutText(*layout)) : QString(), Qt::MatchExactly);
        if (found.isEmpty()) {
            m_perpage->setCurrentRow(-1);
        } else {
            m_perpage->setCurrentItem(found.front());
        }
        break;
    }
    case Setting::PageTitle:
        showText(m_ptitle, m_settings.pageTitle());
        break;
    case Setting::FilePrefix:
        showText(m_prefix, m_settings.filePrefix());
        break;
    case Setting::KeepNames:
        m_keepname->setChecked(m_settings.keepNames() == Choice::On);
        break;
    case Setting::AskForEachPicture:
        m_accrej->setChecked(m_settings.askForEachPicture() == Choice::On);
        break;
    case Setting::ManualCaptions:
        m_mancaption->setChecked(m_settings.manualCaptions() == Choice::On);
        break;
    case Setting::CaptionLinks:
        m_reflink->setChecked(m_settings.captionLinks() == Choice::On);
        break;
    case Setting::ModifyExisting:
        m_resize->setChecked(m_settings.modifyExisting() == Choice::On);
        break;
    case Setting::SelectedProject:
    case Setting::WebReady:
        break;
    case Setting::Background:
        showText(m_bkgrnd, m_settings.background());
        // Syncing for the box is over before bkgrndChange runs, and bkgrndChange may set the
        // background again and so re-enter settingChanged.
        m_syncing = false;
        bkgrndChange();
        break;
    case Setting::Scale:
        // A scale typed as "1.50" stays as typed; only another value is shown anew.
        if (parseScale(m_iscale->text().toStdString()) != m_settings.scale()) {
            const auto scale = m_settings.scale();
            showText(m_iscale, scale ? scaleText(*scale) : std::string());
        }
        // scaleTextChanged moves the slider with its signals blocked, so the slider does not write
        // a rounded scale back.
        m_syncing = false;
        scaleTextChanged();
        break;
    case Setting::TextColor:
        m_sampleT->setStyleSheet(QString("color: %1; background: transparent;")
                                     .arg(colorFromValue(m_settings.textColor()).name()));
        break;
    }
    m_syncing = false;
}

// The page name is resolved against the application folder. A missing page shows the escaped path
// instead of an empty pane.
void MainWindow::showHelp(const QString& page) {
    m_helpPage = appPath(page.toUtf8().constData());
    QFile file(m_helpPage);
    if (file.open(QIODevice::ReadOnly)) {
        m_insthtml->setHtml(QString::fromUtf8(file.readAll()));
    } else {
        m_insthtml->setHtml(
            QString("<p><b>Page not found</b></p><p>%1</p>").arg(m_helpPage.toHtmlEscaped()));
    }
}

void MainWindow::chooseKind(QCheckBox* box, bool checked) {
    // The three boxes act as one choice; turning the others off is no click of theirs.
    std::optional<ImageKind> kind;
    if (checked) {
        // Checking GIF gives Gif, and so on. Unchecking the checked box leaves no kind, and
        // settingChanged then unchecks all three.
        kind = box == m_chkgif ? ImageKind::Gif : box == m_chkbmp ? ImageKind::Bmp : ImageKind::Jpg;
    }
    m_settings.setPictureKind(kind);
}

void MainWindow::followDestination(const QString& folder) {
    // A folder still being typed lists nothing until it exists.
    m_exfile->setFolder(folder);
}

// m_pickerState is 0 when idle, 1 while the background picker is open, and 2 just after it
// returns. In state 1, typed backgrounds do not touch the sample. In state 2, the state goes back
// to 0 and the picked path is adopted. If the model already holds that path, the sample loads at
// once. Otherwise setBackground notifies settingChanged, which calls back here with state 0 and
// loads the sample.
void MainWindow::bkgrndChange() {
    if (m_settings.modifyExisting() == Choice::On) {
        return;
    }
    if (m_pickerState == 0) {
        loadSample(fromStd(m_settings.background()));
    } else if (m_pickerState == 2) {
        m_pickerState = 0;
        const QString path = m_pickerPath;
        if (fromStd(m_settings.background()) == path) {
            loadSample(path);
        } else {
            m_settings.setBackground(path.toStdString());
        }
    }
}

void MainWindow::loadSample(const QString& path) {
    // Natural size from the top left, cut off at the sample's edges; a text that names no
    // picture (a path still being typed) leaves the sample empty.
    QImageReader reader(path);
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    m_samplep->setPixmap(QPixmap::fromImage(image));
    m_sampleT->setStyleSheet(QString("color: %1; background: transparent;")
                                 .arg(colorFromValue(m_settings.textColor()).name()));
}

void MainWindow::chooseTile(const QString& path) {
    m_settings.setBackground(path.toStdString());
    loadSample(path);
}

// The sample is reloaded from the box text so that it shows the new text colour over the current
// background.
void MainWindow::chooseColor() {
    if (const auto chosen = m_dialogs.chooseColor(this, m_settings.textColor())) {
        m_settings.setTextColor(*chosen);
        loadSample(m_bkgrnd->text());
    }
}

// The blocker keeps sliderMoved from running. Otherwise "1.2345" would become position 617 and be
// rewritten as 1.234.
void MainWindow::scaleTextChanged() {
    if (const auto position = positionForScaleText(m_iscale->text())) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(*position);
    }
}

// The value goes through the displayed text, so the model holds exactly what the box will show:
// 617 gives "1.234".
void MainWindow::sliderMoved(int position) {
    m_settings.setScale(parseScale(scaleTextForPosition(position).toStdString()));
}

// The picker is created once, without a parent, and reused. It opens at m_pickerPath, which is the
// source folder or the last picked path.
void MainWindow::openBackgroundPicker() {
    if (m_backgroundPicker == nullptr) {
        m_backgroundPicker = new BackgroundPicker();
        connect(m_backgroundPicker, &BackgroundPicker::done, this, [this](const QString& path) {
            m_pickerPath = path;
            m_pickerState = 2;
            bkgrndChange();
        });
    }
    m_pickerState = 1;
    m_backgroundPicker->open(m_pickerPath);
}

AboutDialog* MainWindow::aboutDialog() const {
    return m_about.data();
}

// A single About dialog is created on first use. Later clicks only show it and bring it forward.
void MainWindow::openAbout() {
    if (m_about == nullptr) {
        m_about = new AboutDialog(this);
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

// Works only in modify mode. The first record supplies the layout and settings. An empty project
// or a RunError is reported, and nothing else changes.
void MainWindow::reopenProject(const QString& name) {
    if (m_settings.modifyExisting() != Choice::On) {
        return;
    }
    // The project is looked for in the folder the list shows.
    const std::string folder = m_exfile->folder().toStdString();
    const std::string project = joinPath(folder, name.toStdString());
    ProjectRecord record;
    try {
        const auto first = readFirstRecord(project);
        if (!first) {
            m_dialogs.showMessage(this, QString("The project \"%1\" holds no pictures.").arg(name),
                                  QString());
            return;
        }
        record = *first;
    } catch (const RunError& error) {
        m_dialogs.showMessage(this, QString::fromStdString(error.what()), "Error");
        return;
    }
    // The destination is set after applyProjectSettings, so it overrides any folder the record
    // names.
    m_settings.setSelectedProject(name.toStdString());
    m_settings.setPicturesPerPage(pageLayoutFromText(record.perPage));
    m_settings.applyProjectSettings(record);
    // The gallery is laid out where its project now is, whatever folder the records name.
    m_settings.setDestinationFolder(folder);
    setCaptionText(fromStd(record.caption));
    loadSample(fromStd(joinPath(folder, record.backgroundName)));
    // A reopened project keeps its prefix for good.
    m_prefix->hide();
}

// Returns an empty string when a run may start, or else the message to show. A modify run needs no
// source folder.
QString MainWindow::checkBeforeRun() const {
    try {
        GalleryRun::validateSettings(m_settings);
    } catch (const SettingsError& error) {
        return QString::fromStdString(error.what());
    }
    const bool modify = m_settings.modifyExisting() == Choice::On;
    if (!modify && !QFileInfo(fromStd(m_settings.sourceFolder())).isDir()) {
        return QString("The source folder \"%1\" does not exist. Choose a folder of pictures.")
            .arg(fromStd(m_settings.sourceFolder()));
    }
    if (!QFileInfo(fromStd(m_settings.destinationFolder())).isDir()) {
        return QString("The destination folder \"%1\" does not exist. Choose an existing folder.")
            .arg(fromStd(m_settings.destinationFolder()));
    }
    return {};
}

// The host and the run live on the stack for the whole run. A busy gallery or a settings error
// leaves the window in use, while other failures end the program.
void MainWindow::startRun() {
    const QString problem = checkBeforeRun();
    if (!problem.isEmpty()) {
        m_dialogs.showMessage(this, problem, QString());
        return;
    }
    QtRunHost host(*this);
    GalleryRun run(m_settings, host, m_appFolder.toStdString());
    try {
        run.run();
    } catch (const SettingsError& error) {
        m_dialogs.showMessage(this, QString::fromStdString(error.what()), QString());
    } catch (const GalleryBusyError& error) {
        // Nothing was touched: the window stays for another try.
        m_dialogs.showMessage(this, QString::fromStdString(error.what()), QString());
    } catch (const FileQueryError& error) {
        // FileQueryError has its own report text, which is richer than what().
        m_dialogs.showMessage(this, QString::fromStdString(error.reportText()), "Error");
        endProgram();
    } catch (const std::exception& error) {
        // A run never hands the window back: report the failure and end.
        m_dialogs.showMessage(this, QString::fromStdString(error.what()), "Error");
        endProgram();
    }
}

// Only direct children are hidden. The help pane, the preview, the caption and the hyperlink
// picker are left as they are. The background picker and About dialog are not children, so they
// are handled on their own.
void MainWindow::hideSettingsControls() {
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != m_insthtml && child != m_picscreen && child != m_screencaption &&
            child != m_hyperlinkPicker) {
            child->hide();
        }
    }
    m_picscreen->show();
    m_screencaption->show();
    if (m_backgroundPicker != nullptr) {
        m_backgroundPicker->hide();
    }
    if (m_about != nullptr) {
        m_about->close();
    }
}

void MainWindow::hideHelpPane() {
    m_insthtml->hide();
}

void MainWindow::showProgressLine() {
    for (QLabel* label : {m_label8, m_clab1, m_label9, m_clab2}) {
        label->show();
    }
}

void MainWindow::setProgressCount(int count) {
    // repaint draws at once instead of scheduling like update, so the count appears before control
    // returns to the event loop.
    m_clab2->setText(QString::number(count));
    m_clab2->repaint();
}

void MainWindow::setProgressNumber(int number) {
    m_clab1->setText(QString::number(number));
    m_clab1->repaint();
}

void MainWindow::showPreview(const QString& path) {
    // Decoding at the display's size keeps large photos quick; a picture that cannot be
    // decoded shows its name instead and the run goes on.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize box = m_picscreen->size();
    if (reader.canRead()) {
        // The picture fits inside the box with its aspect kept. In a 400×300 box, a 4000×3000
        // photo decodes at 400×300 and a 3000×4000 one at 225×300.
        reader.setScaledSize(reader.size().scaled(box, Qt::KeepAspectRatio));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        m_picscreen->setPixmap(QPixmap());
        m_picscreen->setText("cannot display " + QFileInfo(path).fileName());
    } else {
        m_picscreen->setPixmap(QPixmap::fromImage(image));
    }
    m_picscreen->repaint();
}

void MainWindow::setCaptionText(const QString& caption) {
    m_screencaption->setText(caption);
    m_screencaption->repaint();
}

void MainWindow::openResult(const QString& path) {
    m_openUrl(path);
}

// The background picker is a separate top-level window, so it is hidden before the program ends.
void MainWindow::endProgram() {
    if (m_backgroundPicker != nullptr) {
        m_backgroundPicker->hide();
    }
    m_endProgram();
}

// The skin paints the whole window's background; the controls draw over it.
void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    skin::paintBackground(painter, rect());
}

// The filter only shows help and never consumes the press, so editing the prefix and selecting in
// the list still work.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_prefix) {
            showHelp("prefix.html");
        } else if (watched == m_perpage->viewport()) {
            showHelp("perpage.html");
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vistrel
