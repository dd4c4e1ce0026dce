#pragma once

#include "run_host.h"

namespace vistrel {

class MainWindow;
class RunDisplay;

// A run's questions, prompts and pickers go to the window's dialog service; its events
// become the run display.
class QtRunHost : public RunHost {
public:
    QtRunHost(MainWindow& window, RunDisplay& display);

    bool askYesNo(const Question& question) override;
    void showMessage(const std::string& text, const std::string& title) override;
    std::string promptText(const TextPrompt& prompt) override;
    PickerResult showHyperlinkPicker() override;

    // The settings give way to the run display; the link picker opens on the source folder.
    void runStarted(const std::string& sourceFolder) override;
    void previewsBegin() override;
    void pictureShown(const std::string& path) override;
    void captionChanged(const std::string& caption) override;
    // The link picker's name box shows the stored link.
    void storedLinkRead(const std::string& name) override;
    // "Processing n of count".
    void pagesStarted(int count) override;
    void picturePlaced(int number) override;
    // The same line counts the web-ready copies as they are made.
    void webCopiesMade(int done, int total) override;
    // Opens the finished site in the browser and ends the program.
    void runEnded(const std::string& tocPath) override;

private:
    MainWindow& m_window;
    RunDisplay& m_display;
};

} // namespace vistrel
