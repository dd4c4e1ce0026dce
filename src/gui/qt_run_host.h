#pragma once

#include "run_host.h"

namespace vistrel {

class MainWindow;

// A run's questions, prompts and pickers go to the window's dialog service; its previews
// and progress to the window itself.
class QtRunHost : public RunHost {
public:
    explicit QtRunHost(MainWindow& window);

    bool askYesNo(const Question& question) override;
    void showMessage(const std::string& text, const std::string& title) override;
    std::string promptText(const TextPrompt& prompt) override;
    PickerResult showHyperlinkPicker() override;

    void hideSettingsControls() override;
    void hideHelpPane() override;
    void preparePicker(const std::string& sourceFolder) override;
    void showPicture(const std::string& path) override;
    void showCaption(const std::string& caption) override;
    void setPickerLinkName(const std::string& name) override;
    void showProgressLine() override;
    void showPictureCount(int count) override;
    void showPictureNumber(int number) override;
    void openInBrowser(const std::string& path) override;
    void endProgram() override;

private:
    MainWindow& m_window;
};

} // namespace vistrel
