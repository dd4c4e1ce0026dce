/*
 * Runs one gallery generation from a RunRequest and reports its outcome to the RunHost. run checks
 * the settings and, for web-ready runs, loads the language's words. runCourse then locks the
 * gallery folder, finishes any interrupted commit, asks the host whether to overwrite or which
 * project to modify, and opens the staging area. It runs the stages from collecting to finishing
 * in a fixed order. Any exception out of runCourse discards the staging before it is rethrown, and
 * m_report collects the outcome and settings as the run goes.
 */
#include "run/gallery_run.h"

#include "collect/picture_collector.h"
#include "common/chosen_theme_folders.h"
#include "common/file_operations.h"
#include "common/gallery_files.h"
#include "common/image_kind.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "common/run_host.h"
#include "common/site_address.h"
#include "make/clip_processor.h"
#include "make/picture_processor.h"
#include "make/web_copies.h"
#include "project/gallery_options.h"
#include "run/generation_settings.h"
#include "run/run_messages.h"

#include <algorithm>
#include <filesystem>

namespace vistrel {

namespace {

// A missing pictures-per-page choice stops the run before any scale is checked.
PageLayout currentLayout(const RunRequest& request) {
    const auto layout = request.picturesPerPage;
    if (!layout) {
        throw SettingsError("Choose 2, 6 or 12 pictures per page before generating.");
    }
    return *layout;
}

// Checks run in order: a scale that is no number, one not above zero, a box of zero size, and then
// no box at all, which scaledPictureBox gives when the pictures would not fit.
PictureBox currentPictureBox(const RunRequest& request, PageLayout layout) {
    const auto scale = request.scale;
    if (!scale) {
        throw SettingsError("The image scale is not a number. Enter a scale such as 1 or 0.5.");
    }
    if (*scale <= 0.0) {
        throw SettingsError("The image scale " + scaleText(*scale) +
                            " is not a positive number. Enter a scale such as 1 or 0.5.");
    }
    const auto box = scaledPictureBox(layout, *scale);
    if (box && (box->width < 1 || box->height < 1)) {
        throw SettingsError("The image scale " + scaleText(*scale) +
                            " is too small: the pictures would have no size on a page. "
                            "Enter a larger scale.");
    }
    if (!box) {
        throw SettingsError("The image scale " + scaleText(*scale) +
                            " is too large: the pictures would not fit on a page. "
                            "Enter a smaller scale.");
    }
    return *box;
}

// True when the folder holds nothing but the run's own lock and staging leftovers.
bool holdsNoFile(const std::string& folder) {
    // A folder that cannot be listed, or does not exist, sets error and yields no entries, so it
    // counts as holding files and the run stages.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name != GalleryLock::kFileName && name != StagingArea::kFolderName) {
            return false;
        }
    }
    return !error;
}

} // namespace

// Prefix, title, background and text colour are copied into members the run can change, as
// runCourse does with the background.
GalleryRun::GalleryRun(RunRequest request, RunHost& host, std::string appFolder)
    : m_request(std::move(request)), m_host(host), m_appFolder(std::move(appFolder)),
      m_prefix(m_request.filePrefix), m_title(m_request.pageTitle),
      m_background(m_request.background), m_textColor(m_request.textColor) {
    m_report.maxPixels = m_request.maxPixels;
    m_report.webReady = m_request.webReady;
}

GalleryRun::GalleryRun(const GenerationSettings& settings, RunHost& host, std::string appFolder)
    : GalleryRun(settings.request(), host, std::move(appFolder)) {}

GalleryRun::~GalleryRun() = default;

// Meaningful only once runCourse has set m_galleryFolder.
std::string GalleryRun::tocPath() const {
    return joinPath(m_galleryFolder, m_tocPageName);
}

void GalleryRun::validateSettings(const RunRequest& request) {
    // A modify run takes its picture kind, source folder and prefix from the project, so those
    // checks are skipped for it.
    const bool modify = request.modifyExisting == Choice::On;
    if (!modify && !request.pictureKind) {
        throw SettingsError("Choose a picture type (JPG, GIF or BMP) before generating.");
    }
    // pictureKind is known to be set here, because the check above already threw for a new run
    // without it.
    if (!modify && needsWebReady(*request.pictureKind) && !request.webReady) {
        const std::string label = imageKindLabel(*request.pictureKind);
        throw SettingsError(label + " pictures are not shown by every browser, so they are "
                                    "published only as web-ready copies. Turn on web-ready "
                                    "pictures, or choose another picture type.");
    }
    if (!modify && request.sourceFolder.empty()) {
        throw SettingsError("Choose the folder of the pictures before generating.");
    }
    if (request.destinationFolder.empty()) {
        throw SettingsError("Choose the folder of the web site before generating.");
    }
    // A modify run takes its prefix from the project, whose reader checks it.
    if (!modify && !isPlainFileNamePart(request.filePrefix)) {
        throw SettingsError("The prefix \"" + request.filePrefix +
                            "\" cannot begin a file name. Enter a name without \"/\" or "
                            "control characters, such as \"holiday\".");
    }
    // Called only for its errors. The layout is checked first, so a missing layout is reported
    // before any scale problem.
    currentPictureBox(request, currentLayout(request));
    // Only a theme folder path, one containing '/', taken from the gallery's options must have
    // been chosen on this machine; a plain theme name passes.
    if (request.webReady && request.themeFromGalleryOptions &&
        request.theme.find('/') != std::string::npos && !isChosenThemeFolder(request.theme)) {
        throw SettingsError(
            "The gallery's options name the theme folder \"" + request.theme +
            "\", which was not chosen on this machine. A theme's style and scripts go into every "
            "page, and a theme that came with a gallery can carry links to private files. To "
            "use it, choose it in the Web-ready settings or give --theme \"" +
            request.theme + "\".");
    }
    if (request.webReady && !request.baseUrl.empty()) {
        if (const std::string problem = siteAddressProblem(request.baseUrl); !problem.empty()) {
            throw SettingsError("The web address of the gallery \"" + request.baseUrl + "\" " +
                                problem + ".");
        }
    }
}

RunOutcome GalleryRun::run() {
    // Settings and words are checked outside the try, so their errors leave no staging to clean
    // up.
    validateSettings(m_request);
    // A language the theme has no words for is told before the gallery is touched.
    if (m_request.webReady) {
        m_words = WebWords::load(m_request.language, m_request.theme, m_appFolder);
    }
    try {
        return runCourse();
    } catch (...) {
        cleanUpAfterFailure();
        throw;
    }
}

RunOutcome GalleryRun::runCourse() {
    m_modifyRun = m_request.modifyExisting == Choice::On;
    const bool modify = m_modifyRun;
    // Taken before the window gives way to the run, so that a busy gallery leaves it as it
    // was. A modify run's folder is the one that holds its project.
    m_galleryFolder = m_request.destinationFolder;
    // The lock is taken before the interrupted commit is finished, so the folder is settled under
    // the lock.
    m_lock.acquire(m_galleryFolder);
    // A commit a killed or failed run left is finished before anything reads the gallery.
    StagingArea::finishInterrupted(m_galleryFolder);
    m_host.runStarted(m_request.sourceFolder);

    const std::string projectPath = joinPath(m_galleryFolder, galleryFiles::project(m_prefix));
    // Declining ends the run before staging is opened or any file is written.
    if (!modify && fileExists(projectPath) &&
        !m_host.askYesNo({QuestionId::OverwriteProject, "Overwrite Existing Project File?", "Alert",
                          projectPath})) {
        m_host.runEnded("");
        m_report.outcome = RunOutcome::Declined;
        return RunOutcome::Declined;
    }
    // A new run without a background uses the app's own file, and the report records that choice.
    if (!modify && m_background.empty()) {
        m_background = joinPath(m_appFolder, galleryFiles::kBackground);
        m_report.settings.background = m_background;
    }
    // The modify questions are asked first; a missing project, or one that is a folder, then ends
    // the run as NoProject.
    if (modify && !prepareModifyRun()) {
        m_host.showMessage("Please run again and select an existing project", "");
        m_host.runEnded("");
        m_report.outcome = RunOutcome::NoProject;
        return RunOutcome::NoProject;
    }
    m_sourceFolder = m_request.sourceFolder;
    // A gallery folder with nothing in it yet has no earlier file to keep: the run writes
    // straight into it (the web-ready copies are made aside, so those runs always stage).
    m_staging.open(m_galleryFolder, !modify && !m_request.webReady && holdsNoFile(m_galleryFolder));
    m_host.previewsBegin();

    // Collect, make, decide, plan, render, commit.
    if (modify) {
        readProject();
    } else {
        collectAlbums();
    }
    if (m_request.webReady) {
        // The theme is loaded after the pictures are known but before any copy, and m_words was
        // set in run under the same condition. A word the templates name but no catalog has
        // therefore stops the run before anything is made.
        m_theme = loadWebTheme(m_request.theme, m_appFolder);
        checkThemeWords(*m_theme, *m_words);
    }
    makeAlbumCopies();
    checkSomethingToPublish();
    decidePictures();
    planPages();
    renderPages();
    finishRun();
    return RunOutcome::Finished;
}

bool GalleryRun::prepareModifyRun() {
    const auto ask = [this](QuestionId id, const char* text) {
        return m_host.askYesNo({id, text, "", ""});
    };
    // Both questions are asked even when no project was selected.
    m_reuseCaptions = ask(QuestionId::UseDefaultCaptions, "Use default captions?");
    m_reuseLinks = ask(QuestionId::UseDefaultHyperlinks, "Use default hyperlinks?");
    if (m_request.selectedProject.empty()) {
        return false;
    }
    const std::string selected = joinPath(m_galleryFolder, m_request.selectedProject);
    std::error_code error;
    // The selected project must exist and must not be a folder.
    if (!fileExists(selected) || std::filesystem::is_directory(selected, error)) {
        return false;
    }
    m_selectedProjectPath = selected;
    return true;
}

MetadataReader& GalleryRun::metadataReader() {
    // The reader is loaded on first use unless setMetadataReader supplied one before.
    if (!m_metadataReader) {
        m_metadataReader = loadMetadataReader(m_appFolder);
    }
    return *m_metadataReader;
}

void GalleryRun::setMetadataReader(std::unique_ptr<MetadataReader> reader) {
    m_metadataReader = std::move(reader);
}

void GalleryRun::setPictureProcessor(std::unique_ptr<PictureProcessor> processor) {
    m_processor = std::move(processor);
}

void GalleryRun::cleanUpAfterFailure() noexcept {
    m_staging.discard();
}

} // namespace vistrel
