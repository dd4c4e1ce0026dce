#pragma once

#include <QObject>
#include <QString>
#include <map>

class QTextBrowser;
class QWidget;

namespace vistrel {

class ClickableLabel;

// The pane of help pages beside the settings: pages are HTML files of the application
// folder, and the window's titles and some controls open theirs.
class HelpPane : public QObject {
    Q_OBJECT

public:
    HelpPane(QTextBrowser* browser, const QString& appFolder);

    // Shows the page of that name; a missing page says so in the pane.
    void show(const QString& page);
    // The path of the page the pane was last asked to show.
    const QString& currentPage() const { return m_currentPage; }
    void hide();

    // A click on the title shows the page.
    void showOnClick(ClickableLabel* title, const QString& page);
    // A mouse press on the widget shows the page, and the widget gets the press as usual.
    void showOnPress(QWidget* widget, const QString& page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextBrowser* m_browser;
    QString m_appFolder;
    QString m_currentPage;
    std::map<QObject*, QString> m_pressPages;
};

} // namespace vistrel
