#pragma once

#include "bridge/preview_loader.h"
#include "common/run_host.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <string>

namespace vistrel {

class MainWindow;
class ProgressSteps;
class RunDisplay;

// The host of a run that works on a thread of its own. Questions, prompts and pickers are
// handed to the window's thread, and the run waits for their answer; events are handed
// over without waiting, and previews are decoded aside by a PreviewLoader.
class QtRunHost : public RunHost {
public:
    // Made on the window's thread; context lives there and receives what is handed over.
    QtRunHost(MainWindow& window, RunDisplay& display, QObject& context);

    bool askYesNo(const Question& question) override;
    void showMessage(const std::string& text, const std::string& title) override;
    std::string promptText(const TextPrompt& prompt) override;
    PickerResult showHyperlinkPicker() override;

    // The settings give way to the run display; the link picker opens on the source folder.
    void runStarted(const std::string& sourceFolder) override;
    void previewsBegin() override;
    // One line of named steps counts the pictures copied (or read), the web copies made,
    // the pictures placed and the pages written; it never goes back.
    void collectionProgress(int done, int listed) override;
    void albumStarted(const std::string& albumPath) override;
    void pictureShown(const std::string& path) override;
    bool showsPictures() const override { return true; }
    // The preview and its caption follow the web copies being made.
    void pictureMade(const std::string& path) override;
    void captionChanged(const std::string& caption) override;
    // The link picker's name box shows the stored link.
    void storedLinkRead(const std::string& name) override;
    void pagesStarted(int count) override;
    void picturePlaced(int number) override;
    void clipProgress(int clip, int clips, long long frames, long long totalFrames) override;
    void webCopiesMade(int done, int total) override;
    void pagesWritten(int done, int total) override;
    bool stopRequested() override { return m_stop.load(); }
    // Only noted: the window opens the site once the run's thread is over.
    void runEnded(const std::string& tocPath) override { m_tocPath = tocPath; }

    // Any thread.
    void requestStop() { m_stop = true; }
    // The table of contents the run ended with; read after the run's thread is over.
    const std::string& tocPath() const { return m_tocPath; }

private:
    // Runs call on the window's thread and waits for it.
    template <typename Call> auto onWindowThread(Call call);
    // Runs call on the window's thread later.
    template <typename Call> void post(Call call);
    void progress(std::function<bool(ProgressSteps&)> event);

    MainWindow& m_window;
    RunDisplay& m_display;
    QObject& m_context;
    std::atomic<bool> m_stop = false;
    std::string m_tocPath;
    // The picture last shown, which the questions name; the run's thread only.
    std::string m_shownPicture;
    // Last: its thread delivers into the members above.
    PreviewLoader m_previews;
};

} // namespace vistrel
