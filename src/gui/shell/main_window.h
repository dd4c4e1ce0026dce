#pragma once

#include "bridge/run_display.h"
#include "run/generation_settings.h"
#include "settings/background_panel.h"
#include "settings/picture_options_row.h"
#include "settings/settings_binding.h"
#include "shell/help_pane.h"
#include "shell/main_window_form.h"

#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

namespace vistrel {

class AboutDialog;
class DialogService;
class FocusRing;
class HyperlinkPicker;
class WindowRun;

// The program's one working window: every setting of a run lives in its controls (bound
// to the settings model), it starts a run, reopens projects, and shows help pages. During
// a run it turns into the run display, and it never comes back from a run.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(GenerationSettings& settings, DialogService& dialogs, const QString& appFolder,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // What ends the program (default: leave the event loop) and what opens a finished site
    // in the desktop's browser (default: the desktop's URL handler). Tests replace them.
    void setEndProgram(std::function<void()> endProgram) { m_endProgram = std::move(endProgram); }
    void setOpenUrl(std::function<void(const QString&)> openUrl) { m_openUrl = std::move(openUrl); }

    const HelpPane& helpPane() const { return m_help; }
    const BackgroundPanel& backgroundPanel() const { return m_background; }
    HyperlinkPicker* hyperlinkPicker() const { return m_hyperlinkPicker; }
    const FocusRing* focusRing() const { return m_focusRing; }
    AboutDialog* aboutDialog() const;
    DialogService& dialogs() { return m_dialogs; }

    // The "Generate Web Site" button: checks the settings, then the run goes on a thread of
    // its own while the window shows it.
    void startRun();
    // True from the start of a run until it has ended.
    bool isRunning() const;
    // The Stop button and the window's close button during a run: the run stops after the
    // file in hand, and the program ends as after any run.
    void stopRun();
    // A click on a project in the project list.
    void reopenProject(const QString& name);
    void openAbout();

    // A run's beginning: the settings give way to the run display.
    void runStarted();
    // A run's end: the finished site (none when empty) opens in the browser, and the
    // program ends.
    void runEnded(const QString& sitePath);
    void endProgram();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void runFinished(std::exception_ptr failure, const QString& tocPath);
    void connectFolderLists();
    void connectHelp();
    void startUp();
    QString checkBeforeRun() const;
    // A missing destination is made when the user agrees; false (after saying why) when
    // the run cannot write there.
    bool prepareDestination();
    // The "New folder" button: a folder of the name asked for, in the destination list's.
    void makeNewFolder();

    GenerationSettings& m_settings;
    DialogService& m_dialogs;
    QString m_appFolder;
    std::function<void()> m_endProgram;
    std::function<void(const QString&)> m_openUrl;

    // In this order: each part works on the controls made before it.
    MainWindowForm m_form;
    HelpPane m_help;
    BackgroundPanel m_background;
    RunDisplay m_runDisplay;
    SettingsBinding m_binding;
    // Owned by the window, as its controls are.
    PictureOptionsRow* m_pictureOptions = nullptr;
    HyperlinkPicker* m_hyperlinkPicker = nullptr;
    FocusRing* m_focusRing = nullptr;
    QPointer<AboutDialog> m_about;
    std::unique_ptr<WindowRun> m_run;
    // True while the folder lists follow a path being typed.
    bool m_followingTypedPath = false;
};

} // namespace vistrel
