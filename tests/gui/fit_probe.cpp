/*
 * Finds texts that are not shown whole by working out, from each control's style and font metrics,
 * both the room a label, push button, check box, radio button or group box leaves its text and the
 * rect that text takes. textPlace picks the matching helper; clippedTexts compares the two rects,
 * checks the text against its parent's bounds and against later siblings painted over it.
 * hiddenListEntries checks item views and combo boxes other than the file, folder and drive lists:
 * views are scrolled to the top and each top-level row is checked, and each combo entry is
 * measured against the edit field.
 */
#include "fit_probe.h"

#include "pickers/drive_list.h"
#include "pickers/file_list.h"
#include "pickers/folder_list.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <optional>

namespace vistrel::test {

namespace {

// Where a control lets its text be drawn and what the text takes, in the control's own
// coordinates.
struct TextPlace {
    // The text as the control holds it, quoted in reports.
    QString text;
    // room is where the control lets text go; drawn is the needed size placed in room by the
    // control's alignment, so it can be larger than room and reach past it.
    QRect room;
    QRect drawn;
};

QString sizeText(const QSize& size) {
    return QString("%1x%2").arg(size.width()).arg(size.height());
}

// Unnamed widgets are reported by their class name.
QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                          : widget->objectName();
}

// A multi-line text as one line of a report.
QString quoted(const QString& text) {
    // Copied first because replace works in place and text is const.
    return '"' + QString(text).replace('\n', ' ') + '"';
}

std::optional<TextPlace> labelText(const QLabel& label) {
    const QString text = label.text();
    // Empty texts, pixmap labels and texts that would be shown as rich text are skipped, since
    // plain font metrics would not give their size.
    if (text.trimmed().isEmpty() || !label.pixmap().isNull() ||
        (label.textFormat() != Qt::PlainText && Qt::mightBeRichText(text))) {
        return std::nullopt;
    }
    const QFontMetrics metrics = label.fontMetrics();
    const int margin = label.margin();
    // contentsRect already leaves out the frame; the margin is then taken off all four sides.
    QRect room = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    // As the label draws: an indent on the side the text is aligned to.
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0) {
        // A negative indent with a frame means half the width of 'x': an advance of 8 gives an
        // indent of 4. A negative indent without a frame stays negative and adds nothing.
        indent = metrics.horizontalAdvance('x') / 2;
    }
    const Qt::Alignment alignment =
        QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    if (indent > 0) {
        if (alignment & Qt::AlignLeft) {
            room.setLeft(room.left() + indent);
        } else if (alignment & Qt::AlignRight) {
            room.setRight(room.right() - indent);
        }
        if (alignment & Qt::AlignTop) {
            room.setTop(room.top() + indent);
        } else if (alignment & Qt::AlignBottom) {
            room.setBottom(room.bottom() - indent);
        }
    }
    // With a buddy the '&' marks a shortcut and is not drawn, so it is measured the same way.
    const int mnemonic = label.buddy() != nullptr ? Qt::TextShowMnemonic : 0;
    // A word-wrapped text is measured in the room's width with a height of 1 << 20 (1048576)
    // pixels, so only the width limits it and the height shows how many lines it needs.
    const QSize needed = label.wordWrap() ? metrics
                                                .boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                              Qt::TextWordWrap | mnemonic, text)
                                                .size()
                                          : metrics.size(mnemonic, text);
    // alignedRect positions needed inside room by the alignment; a larger size reaches past room,
    // which clippedTexts reports.
    return TextPlace{text, room,
                     QStyle::alignedRect(label.layoutDirection(), alignment, needed, room)};
}

std::optional<TextPlace> buttonText(const QAbstractButton& button) {
    const QString text = button.text();
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // The option is filled from the button, its icon and its default flags, so the style works out
    // the contents rect for the button's actual state.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->autoDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        if (push->isDefault()) {
            option.features |= QStyleOptionButton::DefaultButton;
        }
    } else if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else {
        // Any other kind of button is not measured.
        return std::nullopt;
    }
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    // Button text is always measured with the mnemonic flag, so a shortcut '&' counts for nothing.
    const QSize needed = button.fontMetrics().size(Qt::TextShowMnemonic, text);
    return TextPlace{text, room,
                     QStyle::alignedRect(button.layoutDirection(), alignment, needed, room)};
}

std::optional<TextPlace> groupTitle(const QGroupBox& box) {
    if (box.title().trimmed().isEmpty()) {
        return std::nullopt;
    }
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    }
    if (box.isFlat()) {
        option.features |= QStyleOptionFrame::Flat;
    }
    // The style sizes the title to its text; what clips it is the box's own edge.
    const QRect title =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    const QSize needed = box.fontMetrics().size(Qt::TextShowMnemonic, box.title());
    // The room is the whole box; the drawn rect starts at the title's corner with the text's own
    // size, so a title wider than the box shows as needing more than it has.
    return TextPlace{box.title(), box.rect(), QRect(title.topLeft(), needed)};
}

std::optional<TextPlace> textPlace(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return labelText(*label);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return buttonText(*button);
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
        return groupTitle(*box);
    }
    return std::nullopt;
}

// The visible controls drawn over widget, in its parent.
QList<const QWidget*> coveringSiblings(const QWidget& widget) {
    // Siblings after widget in children() are painted after it, so they lie on top; windows and
    // controls that let the mouse through are skipped. The widget must have a parent widget.
    QList<const QWidget*> above;
    bool passed = false;
    for (const QObject* sibling : widget.parentWidget()->children()) {
        if (sibling == &widget) {
            passed = true;
            continue;
        }
        const auto* other = qobject_cast<const QWidget*>(sibling);
        if (passed && other != nullptr && other->isVisible() && !other->isWindow() &&
            !other->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            above << other;
        }
    }
    return above;
}

// True for any widget that is none of the three scrolling lists, not only for lists; the caller
// then keeps only views and combo boxes.
bool isFixedList(const QWidget& widget) {
    return qobject_cast<const FileList*>(&widget) == nullptr &&
           qobject_cast<const FolderList*>(&widget) == nullptr &&
           qobject_cast<const DriveList*>(&widget) == nullptr;
}

QStringList listProblems(QAbstractItemView& view) {
    QStringList problems;
    // Scrolled to the top so every row is measured from the first; rows past the viewport then
    // fail the containment test.
    view.scrollToTop();
    const QRect shown = view.viewport()->rect();
    const QFontMetrics metrics = view.fontMetrics();
    // Only rows directly under the root index and only column 0 are checked.
    for (int row = 0; row < view.model()->rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = view.model()->index(row, 0, view.rootIndex());
        const QRect entry = view.visualRect(index);
        const QString text = index.data().toString();
        const int width = metrics.horizontalAdvance(text);
        const QString entryName =
            QString("%1: entry %2 %3 at %4,%5")
                .arg(nameOf(&view), quoted(text), sizeText(QSize(width, entry.height())))
                .arg(entry.x())
                .arg(entry.y());
        // With 20-pixel rows in a 150-pixel viewport, row 7 runs from y 140 to 159 and is reported
        // as not shown whole.
        if (!shown.contains(entry) || width > entry.width()) {
            problems << entryName + " in a view of " + sizeText(shown.size());
        }
        // Moved into the parent's coordinates, where the siblings' geometry lies.
        const QRect inParent(view.viewport()->mapTo(view.parentWidget(), entry.topLeft()),
                             entry.size());
        for (const QWidget* other : coveringSiblings(view)) {
            if (other->geometry().intersects(inParent)) {
                problems << entryName + " under " + nameOf(other);
            }
        }
    }
    return problems;
}

QStringList comboProblems(const QComboBox& combo) {
    QStringList problems;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    // The edit field is where the chosen entry is shown; each entry is measured as if chosen, with
    // flags 0 so an '&' counts as drawn.
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    const QFontMetrics metrics = combo.fontMetrics();
    for (int index = 0; index < combo.count(); ++index) {
        const QSize needed = metrics.size(0, combo.itemText(index));
        if (needed.width() > field.width() || needed.height() > field.height()) {
            problems << QString("%1: entry %2 needs %3, has %4")
                            .arg(nameOf(&combo), quoted(combo.itemText(index)), sizeText(needed),
                                 sizeText(field.size()));
        }
    }
    // More entries than maxVisibleItems makes the popup scroll, which is reported even when every
    // entry fits.
    if (combo.count() > combo.maxVisibleItems()) {
        problems << QString("%1: %2 entries, %3 shown at once")
                        .arg(nameOf(&combo))
                        .arg(combo.count())
                        .arg(combo.maxVisibleItems());
    }
    return problems;
}

} // namespace

QStringList clippedTexts(const QWidget& root) {
    QStringList problems;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        // Windows and widgets of another window, such as open dialogs, are skipped; each one left
        // has a parent widget.
        if (!widget->isVisible() || widget->isWindow() || widget->window() != root.window()) {
            continue;
        }
        const auto place = textPlace(*widget);
        if (!place) {
            continue;
        }
        const QString name = nameOf(widget) + ' ' + quoted(place->text);
        // Only sizes are compared here; where the text lies against its parent is checked next.
        if (place->drawn.width() > place->room.width() ||
            place->drawn.height() > place->room.height()) {
            problems << QString("%1: text needs %2, has %3")
                            .arg(name, sizeText(place->drawn.size()), sizeText(place->room.size()));
        }
        const QWidget* parent = widget->parentWidget();
        // drawn is in the widget's own coordinates; pos() moves it into the parent's, the ones
        // used for the parent's rect and the siblings' geometry.
        const QRect inParent = place->drawn.translated(widget->pos());
        if (!parent->rect().contains(inParent)) {
            problems << QString("%1: text at %2,%3 %4 past its parent %5 of %6")
                            .arg(name)
                            .arg(inParent.x())
                            .arg(inParent.y())
                            .arg(sizeText(inParent.size()), nameOf(parent),
                                 sizeText(parent->size()));
        }
        for (const QWidget* other : coveringSiblings(*widget)) {
            if (other->geometry().intersects(inParent)) {
                problems << QString("%1: text %2 under %3")
                                .arg(name, sizeText(inParent.size()), nameOf(other));
            }
        }
    }
    return problems;
}

QStringList hiddenListEntries(const QWidget& root) {
    QStringList problems;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != root.window() || !isFixedList(*widget)) {
            continue;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            problems << listProblems(*view);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            problems << comboProblems(*combo);
        }
    }
    return problems;
}

} // namespace vistrel::test
