/*
 * Implements DialogService with Qt's standard dialogs. Message boxes and the text prompt are
 * placed by placeDialog; the colour and folder choosers are left to Qt's static functions. Also
 * converts text-colour values to and from QColor through the colour-channel helpers.
 */
#include "pickers/dialog_service.h"

#include "app_info.h"
#include "bridge/qt_text.h"
#include "common/color_store.h"
#include "pickers/dialog_place.h"
#include "pickers/hyperlink_picker.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace vistrel {

namespace {

// Only message boxes use this fallback; promptText takes its title as given.
QString titleOrApplication(const QString& title) {
    return title.isEmpty() ? QString::fromUtf8(appinfo::kTitle) : title;
}

} // namespace

// colorFromValue and valueFromColor convert through the same channel helpers, so a value taken to
// a QColor and back keeps its red, green and blue.
QColor colorFromValue(std::int32_t value) {
    const ColorChannels channels = colorChannels(value);
    return QColor(channels.red, channels.green, channels.blue);
}

std::int32_t valueFromColor(const QColor& color) {
    return colorValue({color.red(), color.green(), color.blue()});
}

bool QtDialogService::askYesNo(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, titleOrApplication(title), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Yes is the default, so Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    placeDialog(box, parent);
    // Any other result, such as closing the box, counts as No.
    return box.exec() == QMessageBox::Yes;
}

void QtDialogService::showMessage(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Information, titleOrApplication(title), text, QMessageBox::Ok,
                    parent);
    placeDialog(box, parent);
    box.exec();
}

QString QtDialogService::promptText(QWidget* parent, const TextPrompt& prompt) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(fromStd(prompt.title));
    dialog.setLabelText(fromStd(prompt.prompt));
    dialog.setTextValue(fromStd(prompt.defaultText));
    // Over the window, beside the picture it asks about.
    placeDialog(dialog, parent);
    // Cancel and an accepted empty answer both give an empty string.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

std::optional<std::int32_t> QtDialogService::chooseColor(QWidget* parent, std::int32_t current) {
    const QColor chosen = QColorDialog::getColor(colorFromValue(current), parent);
    // QColorDialog::getColor returns an invalid colour on Cancel.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return valueFromColor(chosen);
}

QString QtDialogService::chooseFolder(QWidget* parent, const QString& title, const QString& start) {
    // getExistingDirectory returns an empty string on Cancel.
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

PickerResult QtDialogService::runHyperlinkPicker(HyperlinkPicker& picker) {
    return picker.showModal();
}

} // namespace vistrel
