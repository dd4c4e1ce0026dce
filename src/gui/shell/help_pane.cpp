/*
 * Loads help HTML files from the application folder into one text browser. Titles open their page
 * on a click; other widgets open theirs on a mouse press, through an event filter and a
 * widget-to-page map.
 */
#include "shell/help_pane.h"

#include "bridge/qt_text.h"
#include "shell/clickable_label.h"

#include <QEvent>
#include <QFile>
#include <QTextBrowser>

namespace vistrel {

HelpPane::HelpPane(QTextBrowser* browser, const QString& appFolder)
    : m_browser(browser), m_appFolder(appFolder) {
    // Clicked links load nothing by themselves, so the browser stays on the page that show last
    // set.
    m_browser->setOpenLinks(false);
    // Help pages take their shared style sheet from the application folder.
    m_browser->setSearchPaths({m_appFolder});
}

void HelpPane::show(const QString& page) {
    m_currentPage = pathInFolder(m_appFolder, page);
    QFile file(m_currentPage);
    if (file.open(QIODevice::ReadOnly)) {
        m_browser->setHtml(QString::fromUtf8(file.readAll()));
    } else {
        // The path is HTML-escaped so that characters such as < or & in it show as text.
        m_browser->setHtml(
            QString("<p><b>Page not found</b></p><p>%1</p>").arg(m_currentPage.toHtmlEscaped()));
    }
}

void HelpPane::hide() {
    m_browser->hide();
}

void HelpPane::showOnClick(ClickableLabel* title, const QString& page) {
    connect(title, &ClickableLabel::clicked, this, [this, page] { show(page); });
}

void HelpPane::showOnPress(QWidget* widget, const QString& page) {
    m_pressPages[widget] = page;
    widget->installEventFilter(this);
}

bool HelpPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto found = m_pressPages.find(watched);
        if (found != m_pressPages.end()) {
            show(found->second);
        }
    }
    // The base filter returns false, so the press still reaches the widget as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace vistrel
