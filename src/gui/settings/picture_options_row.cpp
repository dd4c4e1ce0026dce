/*
 * Builds the option controls in the window's bottom band and binds them to GenerationSettings. A
 * user action writes the setting and opens a matching help page. A model change comes back through
 * an observer to settingChanged, which repaints only the controls tied to that setting; showAll
 * replays every bound setting in the same way. Web-ready governs what may be chosen: kinds that
 * need it are disabled with an explaining tip unless already chosen, and the Video clips box and
 * the Web-ready settings button are enabled only with it. The web-ready dialog is built up front
 * and opened beside its button.
 */
#include "settings/picture_options_row.h"

#include "bridge/qt_text.h"
#include "common/choice_words.h"
#include "pickers/dialog_place.h"
#include "settings/web_ready_dialog.h"
#include "shell/control_names.h"
#include "shell/help_pane.h"
#include "shell/main_window_form.h"
#include "shell/skin.h"
#include "shell/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QThread>
#include <array>

namespace vistrel {

namespace {

// The kinds the list offers; the first entry of the list is "none of these".
constexpr std::array kMoreKinds = {ImageKind::Png, ImageKind::Webp, ImageKind::Avif,
                                   ImageKind::Heic, ImageKind::All};

// The core's reason for the kind, followed by how to make the kind choosable.
QString webReadyOnlyTip(ImageKind kind) {
    return fromStd(webReadyOnlyReason(imageKindLabel(kind))) +
           " Tick \"Web-ready pictures\" to choose them.";
}

// A choice that waits for web-ready pictures looks it, and still reads.
void showWaitingWhenDisabled(QWidget* widget) {
    // Only the Disabled group's WindowText changes, to a light grey, so the enabled look is
    // untouched.
    QPalette waiting = widget->palette();
    waiting.setColor(QPalette::Disabled, QPalette::WindowText, QColor(235, 235, 235));
    widget->setPalette(waiting);
}

QLabel* optionLabel(QWidget* window, const char* text, const char* name, const QRect& rect) {
    // place names the new label and sets its rectangle; the option text style is then applied over
    // it.
    auto* label = place(new QLabel(text, window), name, rect);
    label->setStyleSheet(skin::kOptionText);
    return label;
}

} // namespace

PictureOptionsRow::PictureOptionsRow(QWidget& window, GenerationSettings& settings,
                                     const MainWindowForm& form, HelpPane& help,
                                     DialogService& dialogs, const QString& appFolder)
    : QObject(&window), m_settings(settings), m_form(form), m_help(help) {
    QWidget* w = &window;
    showWaitingWhenDisabled(form.bmpBox());
    // Under the help pane's hint and the web-ready box, in the window's last band.
    auto* kindsLabel = optionLabel(w, "More picture &types:", controls::kMoreKindsLabel,
                                   twipsRect(360, 7005, 1800, 285));
    m_moreKinds = place(new QComboBox(w), controls::kMoreKinds, twipsRect(2220, 6975, 2700, 315));
    kindsLabel->setBuddy(m_moreKinds);
    // This row carries no item data, which both showKind and the activated handler read as no
    // extra kind.
    m_moreKinds->addItem("(JPG, GIF or BMP above)");
    for (const ImageKind kind : kMoreKinds) {
        // Each kind's int value is stored as the item data, so findData maps a setting back to its
        // row.
        m_moreKinds->addItem(fromStd(imageKindLabel(kind)), static_cast<int>(kind));
    }
    m_moreKinds->setToolTip("PNG, WebP and AVIF pictures, HEIC/HEIF from phones (web-ready "
                            "only), or every type at once");

    m_captionsFromPictures =
        place(new QCheckBox("Captions &from pictures", w), controls::kCaptionsFromPictures,
              twipsRect(5160, 6975, 2520, 285));
    m_captionsFromPictures->setToolTip(
        "Take each caption from the picture's own description (XMP, IPTC or EXIF) or a .txt "
        "file beside it, instead of its file name");
    skin::useOptionColors(m_captionsFromPictures);

    auto* orderLabel =
        optionLabel(w, "&Order:", controls::kOrderLabel, twipsRect(7740, 7005, 660, 285));
    m_order = place(new QComboBox(w), controls::kOrder, twipsRect(8400, 6975, 1215, 315));
    orderLabel->setBuddy(m_order);
    for (const ChoiceWord<PictureOrder>& order : kOrderWords) {
        // Items follow kOrderWords in order, so a list index is also an index into kOrderWords, as
        // the activated handler and settingChanged rely on.
        m_order->addItem(order.label, static_cast<int>(order.value));
    }
    m_order->setToolTip("Name: as the folder lists them; natural: \"pic 2\" before \"pic 10\"; "
                        "date taken: from the camera's date, else the file's");

    // Beside the web-ready box, which they belong to: the choices most runs leave alone.
    m_webReadySettings = place(new QPushButton("Web-read&y settings...", w),
                               controls::kWebReadySettings, twipsRect(7740, 6645, 1875, 315));
    m_webReadySettings->setToolTip(
        "Display size, published originals and the place taken, the theme and the layout");
    m_webReadySettings->setStyleSheet(QString(skin::kSkinnedButton) +
                                      "QPushButton { padding: 0px; }");
    // Built now with the window as parent, and kept for every later opening.
    m_dialog = new WebReadyDialog(settings, dialogs, appFolder, w);
    connect(m_webReadySettings, &QPushButton::clicked, this,
            &PictureOptionsRow::openWebReadySettings);
    connect(m_dialog, &WebReadyDialog::helpWanted, this, [this] { m_help.show("webready.html"); });

    // Under the picture types: albums are made of the source folder's own folders.
    m_albums = place(new QCheckBox("A&lbums from sub-folders", w), controls::kAlbums,
                     twipsRect(360, 7335, 2520, 285));
    m_albums->setToolTip("Each folder inside the source folder becomes an album of its own");
    skin::useOptionColors(m_albums);
    // Beside it: clips are published only as web-ready copies.
    m_videos = place(new QCheckBox("&Video clips", w), controls::kVideos,
                     twipsRect(3000, 7335, 1800, 285));
    skin::useOptionColors(m_videos);

    // activated fires only on a user's choice, not on setCurrentIndex, so showing a setting never
    // writes it back.
    connect(m_moreKinds, &QComboBox::activated, this, [this](int index) {
        const QVariant kind = m_moreKinds->itemData(index);
        m_settings.setPictureKind(
            kind.isValid() ? std::optional(static_cast<ImageKind>(kind.toInt())) : std::nullopt);
        m_help.show("kinds.html");
    });
    // clicked fires only on a user's toggle, not on setChecked, so repainting a box never writes
    // the setting.
    connect(m_captionsFromPictures, &QCheckBox::clicked, this, [this](bool checked) {
        m_settings.setCaptionSource(checked ? CaptionSource::Metadata : CaptionSource::FileName);
        m_help.show("captions.html");
    });
    connect(m_order, &QComboBox::activated, this, [this](int index) {
        m_settings.setPictureOrder(kOrderWords[static_cast<std::size_t>(index)].value);
        m_help.show("order.html");
    });
    connect(m_albums, &QCheckBox::clicked, this, [this](bool checked) {
        m_settings.setAlbums(checked);
        m_help.show("albums.html");
    });
    connect(m_videos, &QCheckBox::clicked, this, [this](bool checked) {
        m_settings.setVideos(checked);
        m_help.show("webready.html");
    });
    // The model may outlive the window; a change after the window is gone shows nowhere.
    // A run changes the model on its own thread while these controls are put away; the
    // window shows every value again when it takes them back.
    QPointer<PictureOptionsRow> row(this);
    settings.addObserver([row](Setting which) {
        if (row && QThread::currentThread() == row->thread()) {
            row->settingChanged(which);
        }
    });
}

void PictureOptionsRow::showAll() {
    // Each bound setting goes through settingChanged, so a full refresh repaints exactly as single
    // changes do.
    for (const Setting which : {Setting::PictureKind, Setting::WebReady, Setting::CaptionSource,
                                Setting::PictureOrder, Setting::Albums, Setting::Videos}) {
        settingChanged(which);
    }
}

void PictureOptionsRow::settingChanged(Setting which) {
    switch (which) {
    case Setting::PictureKind:
        showKind();
        // A kind change also alters which kinds stay enabled, because the chosen kind never waits.
        showWebReadyKinds();
        break;
    case Setting::WebReady:
        showWebReadyKinds();
        m_webReadySettings->setEnabled(m_settings.webReady());
        showVideos();
        break;
    case Setting::Albums:
        m_albums->setChecked(m_settings.albums());
        break;
    case Setting::Videos:
        showVideos();
        break;
    case Setting::CaptionSource:
        m_captionsFromPictures->setChecked(m_settings.captionSource() == CaptionSource::Metadata);
        break;
    case Setting::PictureOrder:
        // If no entry matches, the list keeps its current index.
        for (std::size_t index = 0; index < kOrderWords.size(); ++index) {
            if (kOrderWords[index].value == m_settings.pictureOrder()) {
                m_order->setCurrentIndex(static_cast<int>(index));
            }
        }
        break;
    // Settings this row does not show are ignored.
    default:
        break;
    }
}

void PictureOptionsRow::showKind() {
    const auto kind = m_settings.pictureKind();
    // findData returns -1 for a kind not in the list, and that falls back to the first row, as
    // having no kind does.
    const int index = kind ? m_moreKinds->findData(static_cast<int>(*kind)) : -1;
    m_moreKinds->setCurrentIndex(index < 0 ? 0 : index);
}

void PictureOptionsRow::showWebReadyKinds() {
    // A chosen kind stays choosable, so that turning web-ready off never hides the choice;
    // the run then says why it cannot go on. Which kinds wait for web-ready is the core's.
    const bool webReady = m_settings.webReady();
    const auto waiting = [this, webReady](ImageKind kind) {
        // A kind that needs web-ready, with web-ready off, is disabled unless it is the chosen
        // kind; the chosen one stays enabled but still gets the tip.
        return needsWebReady(kind) && !webReady && m_settings.pictureKind() != kind;
    };
    const auto tip = [webReady](ImageKind kind) {
        return needsWebReady(kind) && !webReady ? webReadyOnlyTip(kind) : QString();
    };
    QCheckBox* bmpBox = m_form.bmpBox();
    bmpBox->setEnabled(!waiting(ImageKind::Bmp));
    // With web-ready on, BMP gets the conversion tip; with it off, the tip is the web-ready
    // reason, or empty if BMP needs none.
    bmpBox->setToolTip(webReady ? QString("Use BMP pictures; the web-ready copies convert them")
                                : tip(ImageKind::Bmp));
    // The combo's item model gives each row its own enabled state and tooltip.
    auto* model = qobject_cast<QStandardItemModel*>(m_moreKinds->model());
    for (const ImageKind kind : kMoreKinds) {
        // Each kind is found by its data, not by its position, so the leading no-kind row is never
        // touched.
        QStandardItem* item = model->item(m_moreKinds->findData(static_cast<int>(kind)));
        item->setEnabled(!waiting(kind));
        item->setToolTip(tip(kind));
    }
}

void PictureOptionsRow::showVideos() {
    const bool webReady = m_settings.webReady();
    // The box follows the setting even while disabled, so a stored choice stays visible with
    // web-ready off.
    m_videos->setChecked(m_settings.videos());
    m_videos->setEnabled(webReady);
    m_videos->setToolTip(webReady ? QString("Publish the folder's video clips among the pictures, "
                                            "as copies every browser plays")
                                  : QString("Video clips are published only with web-ready "
                                            "pictures: turn on web-ready pictures first"));
}

void PictureOptionsRow::openWebReadySettings() {
    m_help.show("webready.html");
    m_dialog->showSettings();
    // The current values go into the dialog before it is placed by the button and opened;
    // QDialog::open shows it window-modal without blocking.
    placeDialog(*m_dialog, m_webReadySettings);
    m_dialog->open();
}

} // namespace vistrel
