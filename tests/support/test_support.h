#pragma once

#include "common/run_host.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vistrel {
struct WebTheme;
class WebWords;
} // namespace vistrel

namespace vistrel::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder itself, or a path inside it, as text.
    std::string str(const std::string& relative = "") const;

private:
    std::filesystem::path m_path;
};

void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);

// Every file below folder with its content, keyed by its path relative to folder; the
// manifest of published files is left out.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder);

// The names of the files in folder, sorted by plain bytes.
std::vector<std::string> fileNames(const std::filesystem::path& folder);

// The local links of every page (*.htm) in folder that lead to no file: href, src and srcset
// values, quoted or not, percent-decoded, as "page: target". Links with a scheme and
// fragments alone are passed over.
std::vector<std::string> brokenLocalLinks(const std::filesystem::path& folder);
// brokenLocalLinks less the one a classic last page has: its "next" button names the page
// after it.
std::vector<std::string> brokenGalleryLinks(const std::filesystem::path& folder,
                                            const std::string& prefix = "test");

// The program's data folder in the sources, where the shipped themes are.
std::filesystem::path shippedDataFolder();

// A shipped theme, read once.
const WebTheme& testTheme(const std::string& name = "classic");
// The shipped words of a language, read once.
const WebWords& testWords(const std::string& language = "en");

// An application folder with small stand-ins for the navigation images and the default
// background, each holding its own name as content.
void makeAppFolder(const std::filesystem::path& folder);

// Runs a program found on PATH with these arguments (no shell) and returns its exit status,
// or -1 when it could not be started. Its output goes to the test's own.
int runProgram(const std::vector<std::string>& arguments);

// A stand-in picture that passes a run's look at a file's first and last bytes: content
// framed by the signature of the kind that name's extension stands for (a JPEG's start and
// end markers for .jpg, a GIF's header for .gif, ...). Each file keeps content of its own.
std::string fakePicture(const std::string& content, const std::string& name = "x.jpg");
// Writes fakePicture(content, the file's name) at path.
void writePicture(const std::filesystem::path& path, const std::string& content);

// A small real JPEG of one colour, made with ImageMagick.
void makeJpeg(const std::filesystem::path& path, int width = 16, int height = 12);
// A small real picture of the kind the extension names (.png, .gif, .heic, ...), made with
// ImageMagick.
void makePicture(const std::filesystem::path& path, int width = 16, int height = 12);

// Special files as a downloaded folder can carry them: a FIFO, and a socket (bound, then
// closed: its name stays).
void makeFifo(const std::filesystem::path& path);
void makeSocket(const std::filesystem::path& path);

// Ends the test's process (SIGALRM) when the code in its scope takes longer than seconds:
// a reader that waits on a FIFO fails its test instead of holding the suite forever.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 20);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// Lines joined with CR LF, each line ended by one.
std::string crlf(const std::vector<std::string>& lines);

// A host that answers questions by a script and records what the run asked and showed.
class ScriptedHost : public RunHost {
public:
    // Default: every question is answered Yes.
    std::function<bool(const Question&)> answer = [](const Question&) { return true; };

    bool askYesNo(const Question& question) override;
    void showMessage(const std::string& text, const std::string& title) override;
    std::string promptText(const TextPrompt& prompt) override;
    PickerResult showHyperlinkPicker() override;
    void runStarted(const std::string& sourceFolder) override;
    void previewsBegin() override { events.push_back("previewsBegin"); }
    void pictureShown(const std::string& path) override;
    bool showsPictures() const override { return true; }
    void pagesStarted(int count) override;
    void runEnded(const std::string& tocPath) override;

    // Answers for the text prompt and the picker, taken in order; when they run out the
    // prompt keeps its default and the picker is closed with Done.
    std::vector<std::string> promptAnswers;
    std::vector<PickerResult> pickerResults;
    std::vector<TextPrompt> prompts;
    int pickerShown = 0;

    std::vector<Question> questions;
    std::vector<std::string> events;
    std::vector<std::string> shownPictures;
    // Pictures that were shown while no file was at their path.
    std::vector<std::string> missingPictures;
    std::string openedPage;
    int endCount = 0;
};

} // namespace vistrel::test
