/*
 * Builds the About box at fixed twip positions. Each text is a word-wrapped label placed by
 * addLabel, the OK button closes the box, and paintEvent draws the skin's background and an etched
 * line beneath them.
 */
#include "shell/about_dialog.h"

#include "app_info.h"
#include "shell/control_names.h"
#include "shell/skin.h"
#include "shell/twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace vistrel {

namespace {

// Every label wraps its words and uses the skin's option text style. Alignment is top-left unless
// the caller passes another.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    label->setStyleSheet(skin::kOptionText);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(controls::kAboutBox);
    // Closing frees the dialog, so any pointer a caller keeps to it must not be used after the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString("About ") + appinfo::kTitle);
    // Size and place are given in twips and turned into pixels here, as is every rectangle below.
    setFixedSize(twipsToPixels(5910), twipsToPixels(5610));
    move(twipsToPixels(2340), twipsToPixels(1935));

    // Our font's line is taller than 225 twips, and a wider fallback face needs the length.
    addLabel(this, controls::kAboutVersion,
             QString("Version %1.%2.%3")
                 .arg(appinfo::kVersionMajor)
                 .arg(appinfo::kVersionMinor)
                 .arg(appinfo::kVersionPatch),
             twipsRect(1200, 480, 1005 + 600, 225 + 30));
    addLabel(this, controls::kAboutAuthors, "Written by the Vistrel developers",
             twipsRect(1200, 720, 4200, 255));
    addLabel(this, controls::kAboutDescription,
             "Vistrel creates web pages from any directory containing WEB friendly images.  "
             "The pages can be very quickly created, edited and published.  The pages created "
             "can be edited with any HTML3.0 compliant editor.",
             twipsRect(480, 1080, 5085, 1770));
    addLabel(this, controls::kAboutContact,
             "Questions and suggestions are welcome at the project's issue tracker.\n"
             "Backgrounds, buttons and sample pictures are the Vistrel developers' own work.",
             twipsRect(360, 3120, 5175, 855), Qt::AlignHCenter | Qt::AlignTop);
    addLabel(this, controls::kAboutLicence, "Free to use, copy and share.",
             twipsRect(360, 4320, 5175, 375), Qt::AlignHCenter | Qt::AlignTop);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName(controls::kAboutOk);
    ok->setGeometry(twipsRect(240, 4920, 1260, 345));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    // Enter and Esc both close the box, and closing discards it.
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
}

void AboutDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    skin::paintBackground(painter, rect());
    // The etched separator near the bottom.
    const int y = twipsToPixels(5400);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, y, width(), y);
    // A 2-pixel white line two pixels under the grey one gives the etched look.
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(0, y + 2, width(), y + 2);
}

} // namespace vistrel
