#pragma once

#include "collect/left_out_file.h"
#include "collect/picture_metadata.h"
#include "plan/album_work.h"
#include "render/page_layout.h"
#include "render/web/web_theme.h"
#include "run/generation_settings.h"
#include "run/picture_step.h"
#include "run/run_messages.h"
#include "run/run_state.h"
#include "store/gallery_lock.h"
#include "store/published_manifest.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vistrel {

class ClipProcessor;
class PictureProcessor;
class RunHost;
struct WebCopySet;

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
// The run works on a copy of the settings it is given, taken when it is made; a modify run
// writes each record's values into that copy, which settings() hands back. With albums on,
// every folder of the source tree that holds pictures is an album of its own, laid out in
// the same folder of the gallery; one project at the top holds every album's records. Every file is
// written in a staging area and moved into place only when all are written, so failing file
// operations (RunError) leave the gallery exactly as it was; settings that cannot give a run throw
// SettingsError before anything is touched, and a gallery another run is writing throws
// GalleryBusyError.
class GalleryRun {
public:
    GalleryRun(const GenerationSettings& settings, RunHost& host, std::string appFolder);
    ~GalleryRun();
    GalleryRun(const GalleryRun&) = delete;
    GalleryRun& operator=(const GalleryRun&) = delete;

    RunOutcome run();

    // The run's settings as it ended: the window takes them back.
    const GenerationSettings& settings() const { return m_settings; }

    // Everything placed, clips included.
    int pictureCount() const { return m_picturesPlaced; }
    // The video clips among them.
    int clipCount() const;
    int pagesWritten() const { return m_pagesWritten; }
    int albumCount() const { return static_cast<int>(m_albums.size()); }
    // Pictures published under another name than their own: (own name, published name).
    const std::vector<std::pair<std::string, std::string>>& renamedPictures() const {
        return m_renamedPictures;
    }
    std::string tocPath() const;
    // Albums published under another name than their folder's.
    std::vector<RenamedAlbum> renamedAlbums() const;

    // The decoder of web-ready runs; without one, a web-ready run makes a libvips one.
    void setPictureProcessor(std::unique_ptr<PictureProcessor> processor);
    // The maker of clips' copies; without one, a run that publishes clips loads FFmpeg's.
    void setClipProcessor(std::unique_ptr<ClipProcessor> processor);
    // The reader of captions and dates; without one, a run that needs it loads Exiv2's.
    void setMetadataReader(std::unique_ptr<MetadataReader> reader);
    // Pictures whose metadata could not be read, so that their caption came from the next
    // source.
    int metadataFallbacks() const { return m_metadataFallbacks; }
    // Files of the source folder the run did not publish, and why.
    const LeftOutFiles& leftOutFiles() const { return m_leftOut; }
    // Web-ready run with originals: those published with the place they were taken (the
    // place kept on request), and those not published because their place could not be
    // taken out.
    const std::vector<std::string>& originalsWithPlace() const { return m_originalsWithPlace; }
    const std::vector<std::string>& originalsWithheld() const { return m_originalsWithheld; }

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
    // A run into an empty gallery lists the next classic pages ahead of writing them.
    void expectClassicPages();
    void writeTwoPictureBody(PictureBox box);
    void writeClosingSequence();
    void finishRun();
    void showClosingMessages();
    void writeGalleryOptions();
    void addStalePages(std::vector<std::string>& removals) const;
    // The albums, stage by stage (gallery_run_albums.cpp).
    void collectAlbums();
    void groupRecordsIntoAlbums(std::vector<ProjectRecord> records);
    void makeAlbumCopies();
    void writeAlbumPages();
    void placeClassicPageImages();
    void writeAlbumPagesOf(AlbumWork& album);
    void enterAlbum(AlbumWork& album);
    void leaveAlbum(AlbumWork& album);
    void swapAlbumState(AlbumWork& album);
    std::vector<std::string> albumSkippedFolders() const;
    // What a run publishes besides its pages (gallery_run_publish.cpp).
    void makeWebCopies();
    void dropLeftOutPictures(const std::set<std::string>& names);
    void putOriginalsInPlace(const std::map<std::string, std::string>& originalSources);
    void checkSomethingToPublish() const;
    void cleanOriginals(const std::vector<std::string>& names);
    MetadataReader& metadataReader();
    ClipProcessor& clipProcessor();
    // What web-ready pages show of the pictures and of themselves (gallery_run_sharing.cpp):
    // each placed picture's details, and the sitemap of every page.
    void readPictureDetails();
    void writeSitemap();
    // Publishes a clip's original as it is only when it names no place, or the place is kept
    // on request; false when it was withheld.
    bool settleClipOriginal(const std::string& name);
    std::vector<std::string> commitPublished();
    std::optional<PublishedManifest::Files> publishedBeforeManifests() const;
    void cleanUpAfterFailure() noexcept;

    GenerationSettings m_settings;
    RunHost& m_host;
    std::string m_appFolder;
    RunState m_state;
    PictureStep m_step;
    GalleryLock m_lock;
    std::vector<std::pair<std::string, std::string>> m_renamedPictures;
    std::unique_ptr<PictureProcessor> m_processor;
    std::unique_ptr<MetadataReader> m_metadataReader;
    std::unique_ptr<ClipProcessor> m_clipProcessor;
    int m_metadataFallbacks = 0;
    LeftOutFiles m_leftOut;
    std::vector<std::string> m_originalsWithPlace;
    std::vector<std::string> m_originalsWithheld;
    // Every album of the run, the top one first, each before those below it.
    std::vector<AlbumWork> m_albums;
    // The album the run is at, or null between albums.
    AlbumWork* m_album = nullptr;
    int m_picturesPlaced = 0;
    // Progress across albums: the pictures of the albums before the current one, and of all.
    int m_progressBefore = 0;
    int m_progressTotal = 0;
    int m_pagesWritten = 0;
    // Modify run: the records' pictures in file order.
    std::vector<std::string> m_recordPictures;
    // Web-ready run: each published picture's copies.
    std::map<std::string, WebCopySet> m_webCopies;
    // The look of web-ready pages, read once before any copy is made.
    std::optional<WebTheme> m_theme;
    std::set<std::string> m_publishedCopies;
    // Files the run wrote as the gallery already held them: kept there, still published.
    std::set<std::string> m_keptUnchanged;
};

} // namespace vistrel
