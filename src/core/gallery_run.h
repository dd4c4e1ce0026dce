#pragma once

#include "text_file_writer.h"
#include "toc_writer.h"

#include <optional>
#include <string>
#include <vector>

namespace vistrel {

class GenerationSettings;
class RunHost;

// How a run ended. Every way ends the program through the host.
enum class RunOutcome {
    // The site was written and its table of contents handed to the browser.
    Finished,
    // The user declined to overwrite an existing project: nothing was written.
    Declined,
    // A modify run without an existing selected project: nothing was written.
    NoProject,
};

enum class Answer { None, Yes, No };

// One press of "Generate Web Site": the settings are read from the settings model as each
// phase needs them; questions, previews and progress go through the host. Failures of
// file operations throw RunError; settings that cannot give a run throw SettingsError
// before anything is touched.
class GalleryRun {
public:
    GalleryRun(GenerationSettings& settings, RunHost& host, std::string appFolder);
    GalleryRun(const GalleryRun&) = delete;
    GalleryRun& operator=(const GalleryRun&) = delete;

    RunOutcome run();

    int pictureCount() const { return m_pictureCount; }
    int pagesWritten() const { return m_pagesWritten; }
    const std::string& tocPath() const { return m_tocPath; }
    const std::string& projectPath() const { return m_projectPath; }

    // Checks what a run needs of the settings; throws SettingsError with a message that
    // says what to change.
    static void validateSettings(const GenerationSettings& settings);

private:
    bool isModifyRun() const;
    void finishRun();

    GenerationSettings& m_settings;
    RunHost& m_host;
    std::string m_appFolder;

    int m_nextNumber = 1;
    int m_pictureCount = 0;
    int m_pictureNumber = 0;
    std::string m_currentPicture;
    std::string m_extension;
    std::string m_sourcePattern;
    std::string m_destinationPattern;
    std::string m_tocPageName;
    std::string m_tocPath;
    std::string m_projectPath;
    std::string m_workingCopyPath;
    Answer m_captionAnswer = Answer::None;
    Answer m_linkAnswer = Answer::None;
    std::optional<std::string> m_captionDefault;
    int m_pageNumber = 0;
    int m_pagesWritten = 0;
    // The pictures this run copied, in order; the page phase places exactly these.
    std::vector<std::string> m_pictures;

    // The four channels: 1 project file, 2 table of contents, 3 gallery page, 4 working copy.
    TextFileWriter m_projectFile;
    TocWriter m_toc;
    TextFileWriter m_pageFile;
};

} // namespace vistrel
