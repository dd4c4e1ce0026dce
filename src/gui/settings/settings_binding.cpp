/*
 * Keeps the model and the main window's controls in step. Each binding records, per setting, a
 * show step that writes the model's value into its controls and an optional follow step, and it
 * connects the controls' user signals to the model's setters. The model's observer calls
 * settingChanged, which runs show with m_showing set, so the controls' echo is not taken as an
 * edit, and then runs follow. Text boxes share one slot, textEdited, which finds the box's writer
 * through sender(). The conversion structs turn text into values and back, and two free functions
 * map the scale slider's positions 0 to 1000 to scale text.
 */
#include "settings/settings_binding.h"

#include "bridge/qt_text.h"
#include "pickers/file_list.h"
#include "common/page_layout.h"
#include "settings/background_panel.h"
#include "shell/help_pane.h"
#include "shell/main_window_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <array>
#include <cmath>
#include <utility>

namespace vistrel {

namespace {

// How a control's text reads as a setting's value, and how the value shows as text.
struct PlainText {
    // Text and value are the same string, so show rewrites the box only when its text differs from
    // the model's.
    static std::string fromText(const QString& text) { return text.toStdString(); }
    static QString toText(const std::string& value) { return fromStd(value); }
};

// No number, no scale.
struct ScaleText {
    static std::optional<double> fromText(const QString& text) {
        return parseScale(text.toStdString());
    }
    // Text that reads as no scale gives an empty optional, and an empty optional shows as an empty
    // box, so an empty box and an empty scale agree in bindText's show.
    static QString toText(std::optional<double> scale) {
        return scale ? fromStd(scaleText(*scale)) : QString();
    }
};

// "2", "6" or "12"; anything else is no layout.
struct LayoutText {
    static std::optional<PageLayout> fromText(const QString& text) {
        return pageLayoutFromText(text.toStdString());
    }
    // An empty layout shows as empty text, which matches none of the list's items, so
    // bindPicturesPerPage then leaves no row current.
    static QString toText(std::optional<PageLayout> layout) {
        return layout ? fromStd(pageLayoutText(*layout)) : QString();
    }
};

} // namespace

// Example: position 375 gives 750 thousandths, integer part "0" and fraction "750", chopped to
// "75", so the text is "0.75". Position 1000 gives "2" with no fraction, and position 1 gives
// "0.002".
QString scaleTextForPosition(int position) {
    // position / 500 has at most three decimals: work in thousandths to stay exact.
    const int thousandths = position * 2;
    QString text = QString::number(thousandths / 1000);
    int fraction = thousandths % 1000;
    if (fraction != 0) {
        // Padding to three digits keeps each digit in its place: a fraction of 50 becomes "050"
        // and then "05", so the text is 0.05 and not 0.5.
        QString digits = QString("%1").arg(fraction, 3, 10, QChar('0'));
        while (digits.endsWith('0')) {
            digits.chop(1);
        }
        text += '.' + digits;
    }
    return text;
}

std::optional<int> positionForScaleText(const QString& text) {
    const auto scale = ScaleText::fromText(text);
    if (!scale) {
        return std::nullopt;
    }
    // Rounds to the nearest position, so a finer typed scale such as 1.2345 gives 617.25 and thus
    // 617. Scales below 0 or above 2 fall outside positions 0 to 1000 and give no position.
    const double position = std::nearbyint(*scale * 500.0);
    if (position < 0.0 || position > 1000.0) {
        return std::nullopt;
    }
    return static_cast<int>(position);
}

SettingsBinding::SettingsBinding(GenerationSettings& settings, const MainWindowForm& form,
                                 BackgroundPanel& background, HelpPane& help)
    : m_settings(settings), m_form(form), m_background(background), m_help(help) {
    using S = GenerationSettings;
    const MainWindowForm& f = m_form;
    bindText<PlainText>(Setting::SourceFolder, f.sourceFolderEdit(), &S::sourceFolder,
                        &S::setSourceFolder);
    bindText<PlainText>(Setting::DestinationFolder, f.destinationFolderEdit(),
                        &S::destinationFolder, &S::setDestinationFolder,
                        [this] { followDestination(); });
    bindPictureKind();
    bindPicturesPerPage();
    bindText<PlainText>(Setting::PageTitle, f.pageTitleEdit(), &S::pageTitle, &S::setPageTitle);
    bindText<PlainText>(Setting::FilePrefix, f.filePrefixEdit(), &S::filePrefix, &S::setFilePrefix);
    bindChoice(Setting::KeepNames, f.keepNamesBox(), &S::keepNames, &S::setKeepNames,
               "keepname.html");
    bindChoice(Setting::AskForEachPicture, f.askForEachPictureBox(), &S::askForEachPicture,
               &S::setAskForEachPicture, "accrej.html");
    bindChoice(Setting::ManualCaptions, f.manualCaptionsBox(), &S::manualCaptions,
               &S::setManualCaptions, "mancaption.html");
    bindChoice(Setting::CaptionLinks, f.captionLinksBox(), &S::captionLinks, &S::setCaptionLinks,
               "hylink.html");
    bindChoice(Setting::ModifyExisting, f.modifyExistingBox(), &S::modifyExisting,
               &S::setModifyExisting, "resize.html");
    // Web-ready is a plain on/off value rather than a Choice, so it is bound here by hand in the
    // same way bindChoice works: a click writes the model and opens its help page, and show only
    // checks the box.
    connect(f.webReadyBox(), &QCheckBox::clicked, this, [this](bool checked) {
        m_settings.setWebReady(checked);
        m_help.show("webready.html");
    });
    m_entries[Setting::WebReady] = {
        [this] { m_form.webReadyBox()->setChecked(m_settings.webReady()); }, {}};
    // The selected project shows in no control of its own.
    bindText<PlainText>(Setting::Background, f.backgroundEdit(), &S::background, &S::setBackground,
                        [this] { m_background.backgroundChanged(); });
    bindScale();
    // Text colour has no control that this binding reads back: showing it is left to the
    // background panel, and nothing here writes it to the model.
    m_entries[Setting::TextColor] = {[this] { m_background.showTextColor(); }, {}};

    // Changes reported while a run is going are dropped, not queued, and setRunning(false) does
    // not replay them, so showAll is needed afterwards to catch up.
    m_settings.addObserver([this](Setting which) {
        if (!m_running) {
            settingChanged(which);
        }
    });
}

// Goes through m_entries in the order of the Setting keys and runs each show and then its follow,
// so followDestination and the slider's follow run as well.
void SettingsBinding::showAll() {
    for (const auto& entry : m_entries) {
        settingChanged(entry.first);
    }
}

void SettingsBinding::settingChanged(Setting which) {
    const auto found = m_entries.find(which);
    if (found == m_entries.end()) {
        return;
    }
    {
        // The rollback restores the earlier value of m_showing on leaving the block, so follow
        // runs with the user's edits accepted again.
        const QScopedValueRollback showing(m_showing, true);
        found->second.show();
    }
    // What follows may change the model in its turn.
    if (found->second.follow) {
        found->second.follow();
    }
}

// sender() is the edit whose textChanged fired. Edits without a writer, and text set during a
// show, are ignored, so only the user's typing reaches a setter.
void SettingsBinding::textEdited(const QString& text) {
    const auto found = m_writers.find(sender());
    if (!m_showing && found != m_writers.end()) {
        found->second(text);
    }
}

void SettingsBinding::followDestination() {
    // While a project is modified, the list keeps showing the project's folder.
    if (m_settings.modifyExisting() != Choice::On) {
        // A folder still being typed lists nothing until it exists.
        m_form.projectList()->setFolder(fromStd(m_settings.destinationFolder()));
    }
}

template <typename Conversion, typename Get, typename Set>
void SettingsBinding::bindText(Setting which, QLineEdit* edit, Get get, Set set,
                               std::function<void()> follow) {
    // The lambdas hold the model, not the binding: GCC's sanitizers misread a captured
    // `this` next to a member pointer.
    GenerationSettings* settings = &m_settings;
    // Every change of text, keystroke by keystroke, is converted and written, so text that reads
    // as no scale writes an empty scale.
    m_writers[edit] = [settings, set](const QString& text) {
        (settings->*set)(Conversion::fromText(text));
    };
    connect(edit, &QLineEdit::textChanged, this, &SettingsBinding::textEdited);
    // Text that already reads as the value stays as typed: a scale typed "1.50" is not
    // rewritten as "1.5".
    const auto show = [settings, edit, get] {
        const auto value = (settings->*get)();
        // Example: the model holds 1.5 and the box reads "1.50"; fromText gives 1.5, which is
        // equal, so the typed text stays. Only a box that reads as another value is replaced with
        // toText's form.
        if (Conversion::fromText(edit->text()) != value) {
            edit->setText(Conversion::toText(value));
        }
    };
    m_entries[which] = {show, std::move(follow)};
}

void SettingsBinding::bindChoice(Setting which, QCheckBox* box,
                                 Choice (GenerationSettings::*get)() const,
                                 void (GenerationSettings::*set)(Choice), const char* helpPage) {
    // Only a click is the user's: showing a value checks the box without one.
    GenerationSettings* settings = &m_settings;
    HelpPane* help = &m_help;
    connect(box, &QCheckBox::clicked, this, [settings, help, set, helpPage](bool checked) {
        (settings->*set)(checked ? Choice::On : Choice::Off);
        // A null helpPage writes the choice without opening help; every call in the constructor
        // passes a page.
        if (helpPage != nullptr) {
            help->show(helpPage);
        }
    });
    m_entries[which] = {[settings, box, get] { box->setChecked((settings->*get)() == Choice::On); },
                        {}};
}

void SettingsBinding::bindPictureKind() {
    const std::array<std::pair<QCheckBox*, ImageKind>, 3> boxes = {{
        {m_form.jpgBox(), ImageKind::Jpg},
        {m_form.gifBox(), ImageKind::Gif},
        {m_form.bmpBox(), ImageKind::Bmp},
    }};
    // The three boxes act as one choice; turning the others off is no click of theirs.
    for (const auto& box : boxes) {
        const ImageKind kind = box.second;
        // Checking a box sets its kind, and unchecking the checked box sets no kind at all, so the
        // model can hold none of the three.
        connect(box.first, &QCheckBox::clicked, this, [this, kind](bool checked) {
            m_settings.setPictureKind(checked ? std::optional(kind) : std::nullopt);
        });
    }
    // Once the model reports the kind, each box is checked only if it is that kind. Clicking GIF
    // while JPG is checked leaves only GIF checked, and an empty kind clears all three.
    m_entries[Setting::PictureKind] = {[this, boxes] {
                                           for (const auto& box : boxes) {
                                               box.first->setChecked(m_settings.pictureKind() ==
                                                                     box.second);
                                           }
                                       },
                                       {}};
}

void SettingsBinding::bindPicturesPerPage() {
    QListWidget* list = m_form.picturesPerPageList();
    // currentTextChanged also fires when show sets the current item, hence the m_showing check.
    // Text that reads as no layout writes an empty layout.
    connect(list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!m_showing) {
            m_settings.setPicturesPerPage(LayoutText::fromText(text));
        }
    });
    m_entries[Setting::PicturesPerPage] = {
        [this, list] {
            const auto found =
                list->findItems(LayoutText::toText(m_settings.picturesPerPage()), Qt::MatchExactly);
            if (found.isEmpty()) {
                // With no matching item, the list shows no current row rather than the previous
                // one.
                list->setCurrentRow(-1);
            } else {
                list->setCurrentItem(found.front());
            }
        },
        {}};
}

void SettingsBinding::bindScale() {
    QLineEdit* edit = m_form.scaleEdit();
    QSlider* slider = m_form.scaleSlider();
    // The slider follows the text quietly, so that it does not rewrite what was typed.
    bindText<ScaleText>(Setting::Scale, edit, &GenerationSettings::scale,
                        &GenerationSettings::setScale, [edit, slider] {
                            // Example: typed "1.2345" gives position 617. If the slider's signal
                            // were not blocked, valueChanged would set the scale to 1.234 and show
                            // would rewrite the typed text.
                            if (const auto position = positionForScaleText(edit->text())) {
                                const QSignalBlocker blocker(slider);
                                slider->setValue(*position);
                            }
                        });
    // A slider move writes the scale through its text form, so the model holds exactly the value
    // the box then shows; for example, position 375 sets 0.75.
    connect(slider, &QSlider::valueChanged, this, [this](int position) {
        m_settings.setScale(ScaleText::fromText(scaleTextForPosition(position)));
    });
}

} // namespace vistrel
