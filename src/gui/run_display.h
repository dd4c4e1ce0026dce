#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace vistrel {

class HelpPane;
class MainWindowForm;

// What the window shows during a run: the picture in hand with its caption, and the
// "Processing n of count" line while the pages are made.
class RunDisplay {
public:
    RunDisplay(const MainWindowForm& form, HelpPane& help);

    // The preview, its caption and the Stop button come forward when the settings give way.
    void show();
    // The help pane lies over the preview: it gives way.
    void beginPreviews();
    // The size previews are decoded at.
    QSize previewSize() const;
    // A picture decoded for the preview; a null image shows the file's name instead.
    void showPreview(const QString& path, const QImage& image);
    void setCaption(const QString& caption);
    // The "Processing n of count" line comes up with its count; the help pane gives way.
    void beginPages(int count);
    void setPictureNumber(int number);

private:
    const MainWindowForm& m_form;
    HelpPane& m_help;
};

} // namespace vistrel
