#pragma once

#include "common/run_host.h"
#include "run/progress_steps.h"

#include <iosfwd>
#include <string>

namespace vistrel {

// Answers a run's questions from the command's options and reports progress on the error
// stream when that stream is a terminal: one bar per step of the run, named as the window
// names it ("Making web copies"), never going back.
class BatchHost : public RunHost {
public:
    struct Options {
        // Answer to "Overwrite Existing Project File?".
        bool overwrite = false;
        // Open the finished table of contents in the desktop's browser.
        bool openResult = false;
        // Draw progress bars (the error stream is a terminal).
        bool showProgress = false;
        // The run makes web-ready pictures: its first step reads the pictures rather than
        // copying them.
        bool webReady = false;
    };

    BatchHost(std::ostream& err, Options options);

    bool askYesNo(const Question& question) override;
    void showMessage(const std::string& text, const std::string& title) override;
    // Batch runs ask for no captions and no links; should one be asked, the default stands.
    std::string promptText(const TextPrompt& prompt) override { return prompt.defaultText; }
    PickerResult showHyperlinkPicker() override { return {PickerButton::Skip, {}}; }
    void collectionProgress(int done, int listed) override {
        drawBar(m_steps.collectionProgress(done, listed));
    }
    void clipProgress(int clip, int clips, long long frames, long long totalFrames) override {
        drawBar(m_steps.clipProgress(clip, clips, frames, totalFrames));
    }
    void webCopiesMade(int done, int total) override {
        drawBar(m_steps.webCopiesMade(done, total));
    }
    void pagesStarted(int count) override { m_steps.pagesStarted(count); }
    void albumStarted(const std::string& albumPath) override { m_steps.albumStarted(albumPath); }
    void picturePlaced(int number) override { drawBar(m_steps.picturePlaced(number)); }
    void pagesWritten(int done, int total) override { drawBar(m_steps.pagesWritten(done, total)); }
    // Ends the progress bar and, when asked to, opens the table of contents.
    void runEnded(const std::string& tocPath) override;

    // The project file whose overwrite was declined; empty when none was.
    const std::string& declinedProject() const { return m_declinedProject; }

private:
    // Draws the bar of the step in hand when the line moved; a new step starts a new line.
    void drawBar(bool moved);
    void endBar();

    std::ostream& m_err;
    Options m_options;
    std::string m_declinedProject;
    ProgressSteps m_steps;
    ProgressStep m_barStep = ProgressStep::None;
    bool m_barOpen = false;
};

} // namespace vistrel
