#pragma once

#include "run_host.h"

#include <iosfwd>
#include <string>

namespace vistrel {

// Answers a run's questions from the command's options and reports progress on the error
// stream: a bar while copying and placing when that stream is a terminal.
class BatchHost : public RunHost {
public:
    struct Options {
        // Answer to "Overwrite Existing Project File?".
        bool overwrite = false;
        // Open the finished table of contents in the desktop's browser.
        bool openResult = false;
        // Draw progress bars (the error stream is a terminal).
        bool showProgress = false;
    };

    BatchHost(std::ostream& err, Options options);

    bool askYesNo(const Question& question) override;
    void showMessage(const std::string& text, const std::string& title) override;
    // Batch runs ask for no captions and no links; should one be asked, the default stands.
    std::string promptText(const TextPrompt& prompt) override { return prompt.defaultText; }
    PickerResult showHyperlinkPicker() override { return {PickerButton::Skip, {}}; }
    void collectionProgress(int done, int listed) override;
    void webCopiesMade(int done, int total) override { drawBar("Resizing", done, total); }
    void pagesStarted(int count) override { m_pictureCount = count; }
    void picturePlaced(int number) override;
    // Ends the progress bar and, when asked to, opens the table of contents.
    void runEnded(const std::string& tocPath) override;

    // The project file whose overwrite was declined; empty when none was.
    const std::string& declinedProject() const { return m_declinedProject; }

private:
    void drawBar(const char* label, int done, int total);
    void endBar();

    std::ostream& m_err;
    Options m_options;
    std::string m_declinedProject;
    int m_pictureCount = 0;
    bool m_barOpen = false;
};

} // namespace vistrel
