#pragma once

#include "gallery_lock.h"
#include "left_out_file.h"
#include "page_layout.h"
#include "picture_metadata.h"
#include "picture_step.h"
#include "run_state.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vistrel {

class GenerationSettings;
class PictureProcessor;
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
// record's values back into it. Every file is written in a staging area and moved into
// place only when all are written, so failing file operations (RunError) leave the gallery
// exactly as it was; settings that cannot give a run throw SettingsError before anything is
// touched, and a gallery another run is writing throws GalleryBusyError.
class GalleryRun {
public:
    GalleryRun(GenerationSettings& settings, RunHost& host, std::string appFolder);
    ~GalleryRun();
    GalleryRun(const GalleryRun&) = delete;
    GalleryRun& operator=(const GalleryRun&) = delete;

    RunOutcome run();

    int pictureCount() const { return m_state.cursor.pictureCount; }
    int pagesWritten() const { return m_state.out.pagesWritten; }
    // Pictures published under another name than their own: (own name, published name).
    const std::vector<std::pair<std::string, std::string>>& renamedPictures() const {
        return m_renamedPictures;
    }
    std::string tocPath() const;

    // The decoder of web-ready runs; without one, a web-ready run makes a libvips one.
    void setPictureProcessor(std::unique_ptr<PictureProcessor> processor);
    // The reader of captions and dates; without one, a run that needs it loads Exiv2's.
    void setMetadataReader(std::unique_ptr<MetadataReader> reader);
    // Pictures whose metadata could not be read, so that their caption came from the next
    // source.
    int metadataFallbacks() const { return m_metadataFallbacks; }
    // Web-ready run: pictures whose copies could not be made; their pages show the original.
    int undecodablePictures() const { return m_undecodable; }
    // Files named like pictures that the run did not publish, and why.
    const LeftOutFiles& leftOutFiles() const { return m_leftOutFiles; }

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
    void writeGalleryOptions();
    void removeStalePages();
    void cleanUpAfterFailure() noexcept;

    GenerationSettings& m_settings;
    RunHost& m_host;
    std::string m_appFolder;
    RunState m_state;
    PictureStep m_step;
    GalleryLock m_lock;
    std::vector<std::pair<std::string, std::string>> m_renamedPictures;
    LeftOutFiles m_leftOutFiles;
    std::unique_ptr<PictureProcessor> m_processor;
    std::unique_ptr<MetadataReader> m_metadataReader;
    int m_metadataFallbacks = 0;
    int m_undecodable = 0;
};

} // namespace vistrel
