#pragma once

#include "collect/picture_metadata.h"
#include "common/left_out_file.h"
#include "plan/album_work.h"
#include "plan/gallery_plan.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"
#include "run/generation_settings.h"
#include "run/run_messages.h"
#include "run/run_report.h"
#include "store/gallery_lock.h"
#include "store/published_manifest.h"
#include "store/staging_area.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vistrel {

class ClipProcessor;
class PictureDecider;
class PictureProcessor;
class RunHost;

// One press of "Generate Web Site". A new run collects the pictures of the source folder;
// a modify run ("Modify Existing Project" on) lays out the records of the selected project
// again. The run goes through its stages in order: collect the albums and their pictures
// (or the project's records), make the copies, decide each picture with the host, plan the
// pages, render them with the project file, and commit the gallery.
// The run reads the request it is given and never writes it; what it did, and what it
// decided that the window shows afterwards (a project's values, a choice turned off), is in
// its report. With albums on, every folder of the source tree that holds
// pictures is an album of its own; one project at the top holds every album's records.
// Every file is written in a staging area and moved into place only when all are written, so
// failing file operations (RunError) leave the gallery exactly as it was; settings that
// cannot give a run throw SettingsError before anything is touched, and a gallery another
// run is writing throws GalleryBusyError.
class GalleryRun {
public:
    GalleryRun(RunRequest request, RunHost& host, std::string appFolder);
    // The run of what the settings hold now.
    GalleryRun(const GenerationSettings& settings, RunHost& host, std::string appFolder);
    ~GalleryRun();
    GalleryRun(const GalleryRun&) = delete;
    GalleryRun& operator=(const GalleryRun&) = delete;

    RunOutcome run();

    // What the run did and decided, once it has ended.
    const RunReport& report() const { return m_report; }

    // Everything placed, clips included.
    int pictureCount() const { return m_report.pictures; }
    // The video clips among them.
    int clipCount() const;
    int pagesWritten() const { return m_report.pages; }
    int albumCount() const { return static_cast<int>(m_albums.size()); }
    // Pictures published under another name than their own: (own name, published name).
    const std::vector<std::pair<std::string, std::string>>& renamedPictures() const {
        return m_report.renamedPictures;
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
    int metadataFallbacks() const { return m_report.metadataFallbacks; }
    // Files of the source folder the run did not publish, and why.
    const LeftOutFiles& leftOutFiles() const { return m_report.leftOut; }
    // Web-ready run with originals: those published with the place they were taken (the
    // place kept on request), and those not published because their place could not be
    // taken out.
    const std::vector<std::string>& originalsWithPlace() const {
        return m_report.originalsWithPlace;
    }
    const std::vector<std::string>& originalsWithheld() const { return m_report.originalsWithheld; }

    // Checks what a run needs of the settings; throws SettingsError with a message that
    // says what to change.
    static void validateSettings(const RunRequest& request);

private:
    RunOutcome runCourse();
    bool prepareModifyRun();
    // Collect (gallery_run_collect.cpp): the albums and their pictures, or the project's
    // records grouped into their albums.
    void collectAlbums();
    void collectPictures(AlbumWork& album);
    void readProject();
    void groupRecordsIntoAlbums(std::vector<ProjectRecord> records);
    std::vector<std::string> albumSkippedFolders() const;
    void enterAlbum(const AlbumWork& album);
    void leaveAlbum();
    // Make (gallery_run_make.cpp): the copies every page shows.
    void makeAlbumCopies();
    void makeWebCopies(AlbumWork& album);
    void dropLeftOutPictures(AlbumWork& album, const std::set<std::string>& names);
    void putOriginalsInPlace(AlbumWork& album,
                             const std::map<std::string, std::string>& originalSources);
    void cleanOriginals(AlbumWork& album);
    bool settleClipOriginal(const std::string& name);
    void checkSomethingToPublish() const;
    void readPictureDetails(AlbumWork& album);
    MetadataReader& metadataReader();
    ClipProcessor& clipProcessor();
    // Decide, plan and render (gallery_run_pages.cpp).
    void decidePictures();
    void planPages();
    void renderPages();
    void renderClassicAlbum(const AlbumWork& work, const AlbumPlan& album);
    void placeClassicPageImages();
    void writeSitemap();
    void writeGalleryOptions();
    // Commit (gallery_run_manifest.cpp).
    void finishRun();
    std::vector<std::string> commitPublished();
    std::optional<PublishedManifest::Files> publishedBeforeManifests() const;
    void addStalePages(std::vector<std::string>& removals) const;
    void showClosingMessages();
    void cleanUpAfterFailure() noexcept;

    const RunRequest m_request;
    RunHost& m_host;
    std::string m_appFolder;
    // The gallery's prefix, title, background and text colour as the run uses them: the
    // request's, or a modify run's project's.
    std::string m_prefix;
    std::string m_title;
    std::string m_background;
    std::int32_t m_textColor = 0;
    RunReport m_report;
    GalleryLock m_lock;
    StagingArea m_staging;
    bool m_modifyRun = false;
    // Modify run: the answers to "Use default captions?" and "Use default hyperlinks?".
    bool m_reuseCaptions = false;
    bool m_reuseLinks = false;
    // The folder the run writes (a modify run's is the one that holds its project), and the
    // top folder of the pictures the project records.
    std::string m_galleryFolder;
    std::string m_sourceFolder;
    std::string m_tocPageName;
    // Modify run: the project selected, and the run's own copy of it that it reads.
    std::string m_selectedProjectPath;
    std::string m_workingCopyPath;
    std::unique_ptr<PictureProcessor> m_processor;
    std::unique_ptr<MetadataReader> m_metadataReader;
    std::unique_ptr<ClipProcessor> m_clipProcessor;
    // Every album of the run, the top one first, each before those below it.
    std::vector<AlbumWork> m_albums;
    // The pages of every album, once its pictures are decided.
    GalleryPlan m_plan;
    // Progress across albums: the pictures of the albums before the current one, and of all.
    int m_progressBefore = 0;
    int m_progressTotal = 0;
    // The look of web-ready pages, read once before any copy is made.
    std::optional<WebTheme> m_theme;
    std::optional<WebWords> m_words;
    // Files the run wrote as the gallery already held them: kept there, still published.
    std::set<std::string> m_keptUnchanged;
};

} // namespace vistrel
