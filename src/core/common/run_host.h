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

// The text-input box that asks for a caption; where it appears is the host's business.
struct TextPrompt {
    std::string prompt;
    std::string title;
    std::string defaultText;
};

// How the user closed the hyperlink picker.
enum class PickerButton { Done, Skip, Cancel };

struct PickerResult {
    PickerButton button = PickerButton::Done;
    // The full path of the file last clicked while the picker was shown; empty when no
    // file was clicked.
    std::string clickedFile;
};

// Everything a run needs answered by a user or the platform, and the events it reports.
// The run says what happens; the host decides what that looks like. Event calls default to
// doing nothing, so a host without a window implements only what it shows.
class RunHost {
public:
    virtual ~RunHost() = default;

    // A modal question with Yes and No; true for Yes.
    virtual bool askYesNo(const Question& question) = 0;
    // A modal message with OK alone.
    virtual void showMessage(const std::string& text, const std::string& title) = 0;
    // The caption box; its answer, empty for Cancel.
    virtual std::string promptText(const TextPrompt& prompt) = 0;
    // Shows the hyperlink picker modally and waits for one of its buttons.
    virtual PickerResult showHyperlinkPicker() = 0;

    // The run has begun: its settings are fixed from here on, and link files are picked
    // from sourceFolder.
    virtual void runStarted(const std::string& sourceFolder) { (void)sourceFolder; }
    // Pictures are about to be shown one by one.
    virtual void previewsBegin() {}
    // The collection has gone through `done` of the `listed` pictures it found.
    virtual void collectionProgress(int done, int listed) {
        (void)done;
        (void)listed;
    }
    // Web-ready copies are made of `done` of the `total` placed pictures.
    virtual void webCopiesMade(int done, int total) {
        (void)done;
        (void)total;
    }
    // The run is at the album in this folder of the gallery (relative, '/' between folders;
    // empty for the top album) in whatever step it is; only runs with albums send it.
    virtual void albumStarted(const std::string& albumPath) { (void)albumPath; }
    // Video clip `clip` of `clips` is being made, `frames` of its `totalFrames` done: a long
    // encode moves on between two pictures' counts.
    virtual void clipProgress(int clip, int clips, long long frames, long long totalFrames) {
        (void)clip;
        (void)clips;
        (void)frames;
        (void)totalFrames;
    }
    // A picture file to show.
    virtual void pictureShown(const std::string& path) { (void)path; }
    // True when the host shows the pictures as they are placed: a host without a preview
    // spares the run working out where each one is.
    virtual bool showsPictures() const { return false; }
    // The current picture's caption.
    virtual void captionChanged(const std::string& caption) { (void)caption; }
    // A modify run read a record that links to the file `name`.
    virtual void storedLinkRead(const std::string& name) { (void)name; }
    // The pages are being written for `count` pictures.
    virtual void pagesStarted(int count) { (void)count; }
    // Picture `number` of that count is on its page.
    virtual void picturePlaced(int number) { (void)number; }
    // The web-ready copies of the picture file at `path` are made (any order, any thread
    // the run reports from): the host may show it.
    virtual void pictureMade(const std::string& path) { (void)path; }
    // `done` of the `total` gallery pages (table of contents included) are written.
    virtual void pagesWritten(int done, int total) {
        (void)done;
        (void)total;
    }
    // Polled after each file: true when the user asked the run to stop. The run then ends
    // by throwing RunStopped, which leaves the gallery as a failure does.
    virtual bool stopRequested() { return false; }
    // The run is over. tocPath is the finished site's table of contents, empty when the
    // run made none (declined, nothing selected, or failed).
    virtual void runEnded(const std::string& tocPath) = 0;
};

} // namespace vistrel
