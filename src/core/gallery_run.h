#pragma once

#include "page_layout.h"
#include "picture_step.h"
#include "run_state.h"

#include <string>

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

// One press of "Generate Web Site". A new run collects the pictures of the source folder;
// a modify run ("Modify Existing Project" on) lays out the records of the selected project
// again. Both write the table of contents, the project file and the gallery pages.
// Settings are read from the model as each phase needs them, and a modify run writes each
// record's values back into it. Failing file operations throw RunError (the run removes
// its working copy and leaves any earlier project file as it was); settings that cannot
// give a run throw SettingsError before anything is touched.
class GalleryRun {
public:
    GalleryRun(GenerationSettings& settings, RunHost& host, std::string appFolder);
    GalleryRun(const GalleryRun&) = delete;
    GalleryRun& operator=(const GalleryRun&) = delete;

    RunOutcome run();

    int pictureCount() const { return m_state.pictureCount; }
    int pagesWritten() const { return m_state.pagesWritten; }
    std::string tocPath() const;

    // Checks what a run needs of the settings; throws SettingsError with a message that
    // says what to change.
    static void validateSettings(const GenerationSettings& settings);

private:
    RunOutcome runCourse();
    bool prepareModifyRun();
    void collectPictures();
    void countRecords();
    bool takeFirstRecordOrEnd();
    // Returns true when the pages ended through the closing sequence.
    bool writeGalleryPages();
    void writeTwoPictureBody(PictureBox box);
    void writeClosingSequence();
    void finishRun();
    void cleanUpAfterFailure() noexcept;

    GenerationSettings& m_settings;
    RunHost& m_host;
    std::string m_appFolder;
    RunState m_state;
    PictureStep m_step;
    bool m_workingCopyMade = false;
};

} // namespace vistrel
