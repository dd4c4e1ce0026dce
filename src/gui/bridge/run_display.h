#pragma once

#include "run/progress_steps.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace vistrel {

class HelpPane;
class MainWindowForm;

// What the window shows during a run: the picture in hand with its caption, and one
// progress line of named steps ("Making web copies 23 of 150") that never goes back.
class RunDisplay {
public:
    RunDisplay(const MainWindowForm& form, HelpPane& help);

    // The preview, its caption and the Stop button come forward when the settings give way;
    // the help pane gives way to the preview.
    void show();
    void beginPreviews();
    // The size previews are decoded at.
    QSize previewSize() const;
    // A picture decoded for the preview; a null image shows the file's name instead.
    void showPreview(const QString& path, const QImage& image);
    void setCaption(const QString& caption);
    QString caption() const;

    // A new run's line starts empty; a web-ready run reads its pictures rather than copying.
    void resetProgress(bool webReady);
    // Hands one of the run's events to the line (event returns whether the line moved);
    // a line that moved shows, and is announced to a screen reader, in full. The first
    // shown line makes the help pane give way.
    void progress(const std::function<bool(ProgressSteps&)>& event);
    const ProgressSteps& progressSteps() const { return m_steps; }

private:
    const MainWindowForm& m_form;
    HelpPane& m_help;
    ProgressSteps m_steps{false};
};

} // namespace vistrel
