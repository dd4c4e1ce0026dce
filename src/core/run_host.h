#pragma once

#include <string>

namespace vistrel {

// The questions a run asks; hosts that answer without a user (the batch command, tests)
// tell them apart by this.
enum class QuestionId {
    OverwriteProject,
    UsePicture,
    UseDefaultCaptions,
    UseDefaultHyperlinks,
};

struct Question {
    QuestionId id;
    std::string text;
    // Empty: the application's title.
    std::string title;
    // The file the question is about, when there is one.
    std::string file;
};

// The modal text-input box, placed on the screen in twips from its top left corner.
struct TextPrompt {
    std::string prompt;
    std::string title;
    std::string defaultText;
    int leftTwips = 0;
    int topTwips = 0;
};

// How the user closed the hyperlink picker.
enum class PickerButton { Done, Skip, Cancel };

struct PickerResult {
    PickerButton button = PickerButton::Done;
    // The full path of the file last clicked while the picker was shown; empty when no
    // file was clicked.
    std::string clickedFile;
};

// Everything a run needs answered or shown by a user or the platform. The display calls
// default to doing nothing, so a host without a window implements only what it shows.
class RunHost {
public:
    virtual ~RunHost() = default;

    // A modal question with Yes and No; true for Yes.
    virtual bool askYesNo(const Question& question) = 0;
    // A modal message with OK alone.
    virtual void showMessage(const std::string& text, const std::string& title) = 0;
    // The modal text-input box; its answer, empty for Cancel.
    virtual std::string promptText(const TextPrompt& prompt) = 0;
    // Shows the hyperlink picker modally and waits for one of its buttons.
    virtual PickerResult showHyperlinkPicker() = 0;

    // The run takes the window over: the settings controls go away for good.
    virtual void hideSettingsControls() {}
    // The help pane lies over the picture display; the run hides it to show previews.
    virtual void hideHelpPane() {}
    // The hyperlink picker opens on the source folder.
    virtual void preparePicker(const std::string& sourceFolder) { (void)sourceFolder; }
    // Shows a picture file in the preview display.
    virtual void showPicture(const std::string& path) { (void)path; }
    // The collection copied `copied` of the `listed` pictures it found.
    virtual void collectionProgress(int copied, int listed) {
        (void)copied;
        (void)listed;
    }
    // The caption label under the preview.
    virtual void showCaption(const std::string& caption) { (void)caption; }
    // The hyperlink picker's name box (a modify run shows each record's link there).
    virtual void setPickerLinkName(const std::string& name) { (void)name; }
    // The "Processing n of count" line: shown, its count, its current number.
    virtual void showProgressLine() {}
    virtual void showPictureCount(int count) { (void)count; }
    virtual void showPictureNumber(int number) { (void)number; }

    // Opens the finished site's table of contents in a separate browser window.
    virtual void openInBrowser(const std::string& path) = 0;
    // The run is over: no window may come back. The run returns right after this.
    virtual void endProgram() = 0;
};

} // namespace vistrel
