#include "run/gallery_run.h"

#include "collect/picture_collector.h"
#include "common/chosen_theme_folders.h"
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
#include "render/classic/grid_layout.h"
#include "render/web/web_ready_output.h"
#include "run/generation_settings.h"
#include "run/picture_step.h"
#include "run/run_messages.h"
#include "store/file_operations.h"

#include <algorithm>
#include <filesystem>

namespace vistrel {

namespace {

PageLayout currentLayout(const GenerationSettings& settings) {
    const auto layout = settings.picturesPerPage();
    if (!layout) {
        throw SettingsError("Choose 2, 6 or 12 pictures per page before generating.");
    }
    return *layout;
}

PictureBox currentPictureBox(const GenerationSettings& settings, PageLayout layout) {
    const auto scale = settings.scale();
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

GalleryRun::GalleryRun(const GenerationSettings& settings, RunHost& host, std::string appFolder)
    : m_host(host), m_appFolder(std::move(appFolder)), m_step(m_state, m_settings, host) {
    m_settings.assignValues(settings);
}

GalleryRun::~GalleryRun() = default;

std::string GalleryRun::tocPath() const {
    return joinPath(m_settings.destinationFolder(), m_state.out.tocPageName);
}

void GalleryRun::validateSettings(const GenerationSettings& settings) {
    const bool modify = settings.modifyExisting() == Choice::On;
    if (!modify && !settings.pictureKind()) {
        throw SettingsError("Choose a picture type (JPG, GIF or BMP) before generating.");
    }
    if (!modify && needsWebReady(*settings.pictureKind()) && !settings.webReady()) {
        const std::string label = imageKindLabel(*settings.pictureKind());
        throw SettingsError(label + " pictures are not shown by every browser, so they are "
                                    "published only as web-ready copies. Turn on web-ready "
                                    "pictures, or choose another picture type.");
    }
    if (!modify && settings.sourceFolder().empty()) {
        throw SettingsError("Choose the folder of the pictures before generating.");
    }
    if (settings.destinationFolder().empty()) {
        throw SettingsError("Choose the folder of the web site before generating.");
    }
    // A modify run takes its prefix from the project, whose reader checks it.
    if (!modify && !isPlainFileNamePart(settings.filePrefix())) {
        throw SettingsError("The prefix \"" + settings.filePrefix() +
                            "\" cannot begin a file name. Enter a name without \"/\" or "
                            "control characters, such as \"holiday\".");
    }
    currentPictureBox(settings, currentLayout(settings));
    if (settings.webReady() && settings.themeFromGalleryOptions() &&
        settings.theme().find('/') != std::string::npos && !isChosenThemeFolder(settings.theme())) {
        throw SettingsError(
            "The gallery's options name the theme folder \"" + settings.theme() +
            "\", which was not chosen on this machine. A theme's style and scripts go into every "
            "page, and a theme that came with a gallery can carry links to private files. To "
            "use it, choose it in the Web-ready settings or give --theme \"" +
            settings.theme() + "\".");
    }
    if (settings.webReady() && !settings.baseUrl().empty()) {
        if (const std::string problem = siteAddressProblem(settings.baseUrl()); !problem.empty()) {
            throw SettingsError("The web address of the gallery \"" + settings.baseUrl() + "\" " +
                                problem + ".");
        }
    }
}

RunOutcome GalleryRun::run() {
    validateSettings(m_settings);
    try {
        return runCourse();
    } catch (...) {
        cleanUpAfterFailure();
        throw;
    }
}

RunOutcome GalleryRun::runCourse() {
    m_state.modifyRun = m_settings.modifyExisting() == Choice::On;
    const bool modify = m_state.modifyRun;
    // Taken before the window gives way to the run, so that a busy gallery leaves it as it
    // was. A modify run's folder is the one that holds its project.
    m_state.out.galleryFolder = m_settings.destinationFolder();
    m_lock.acquire(m_state.out.galleryFolder);
    // A commit a killed or failed run left is finished before anything reads the gallery.
    StagingArea::finishInterrupted(m_state.out.galleryFolder);

    m_host.runStarted(m_settings.sourceFolder());

    if (modify) {
        const auto ask = [this](QuestionId id, const char* text) {
            return m_host.askYesNo({id, text, "", ""}) ? Answer::Yes : Answer::No;
        };
        m_state.caption.reuseStored = ask(QuestionId::UseDefaultCaptions, "Use default captions?");
        m_state.link.reuseStored = ask(QuestionId::UseDefaultHyperlinks, "Use default hyperlinks?");
    }

    const std::string projectPath =
        joinPath(m_settings.destinationFolder(), galleryFiles::project(m_settings.filePrefix()));
    if (!modify && fileExists(projectPath) &&
        !m_host.askYesNo({QuestionId::OverwriteProject, "Overwrite Existing Project File?", "Alert",
                          projectPath})) {
        m_host.runEnded("");
        return RunOutcome::Declined;
    }
    if (!modify && m_settings.background().empty()) {
        m_settings.setBackground(joinPath(m_appFolder, galleryFiles::kBackground));
    }
    if (modify && !prepareModifyRun()) {
        m_host.showMessage("Please run again and select an existing project", "");
        m_host.runEnded("");
        return RunOutcome::NoProject;
    }

    m_state.sourceFolder = m_settings.sourceFolder();
    // A gallery folder with nothing in it yet has no earlier file to keep: the run writes
    // straight into it (the web-ready copies are made aside, so those runs always stage).
    m_state.out.staging.open(m_state.out.galleryFolder, !modify && !m_settings.webReady() &&
                                                            holdsNoFile(m_state.out.galleryFolder));
    m_host.previewsBegin();
    // Collect: the albums and their pictures, or the project's records.
    if (modify) {
        countRecords();
    } else {
        collectAlbums();
    }
    if (m_settings.webReady()) {
        m_theme = loadWebTheme(m_settings.theme(), m_appFolder);
    }
    // Make: the copies every page will show.
    makeAlbumCopies();
    checkSomethingToPublish();

    // In a modify run the prefix is now the project's own, from its records.
    m_state.out.projectFile.open(
        m_state.out.staging.stage(galleryFiles::project(m_settings.filePrefix())));
    writeAlbumPages();
    finishRun();
    return RunOutcome::Finished;
}

bool GalleryRun::prepareModifyRun() {
    if (m_settings.selectedProject().empty()) {
        return false;
    }
    const std::string selected =
        joinPath(m_settings.destinationFolder(), m_settings.selectedProject());
    std::error_code error;
    if (!fileExists(selected) || std::filesystem::is_directory(selected, error)) {
        return false;
    }
    m_state.out.selectedProjectPath = selected;
    return true;
}

void GalleryRun::collectPictures() {
    PictureCollector collector(m_settings, m_host, m_appFolder, m_state.out.staging);
    collector.setMetadataReader([this]() -> MetadataReader& { return metadataReader(); });
    collector.setProgressSpan(m_progressBefore, m_progressTotal);
    if (!m_state.out.albumPath.empty()) {
        collector.setSharedFixedImage([this](const std::string& name) {
            return m_state.out.staging.currentPathInGallery(name);
        });
    }
    collector.setClipRecordedAt([this](const std::string& path) {
        const auto info = clipProcessor().probe(path, m_settings.maxPixels(), nullptr);
        return info ? info->recordedAt : std::nullopt;
    });
    CollectionResult collection = collector.collectPictures();
    m_state.cursor.pictureCaptions = std::move(collection.captions);
    m_metadataFallbacks += collection.metadataFallbacks;
    m_state.cursor.nextNumber = collection.nextNumber;
    m_state.cursor.pictures = std::move(collection.copiedPictures);
    m_state.cursor.pictureSources = std::move(collection.sourcePaths);
    m_state.out.protectedNames = std::move(collection.protectedNames);
    const std::string& album = m_state.out.albumPath;
    const std::string& sourceAlbum = m_state.out.albumSourcePath;
    for (auto& [own, published] : collection.renamedPictures) {
        m_renamedPictures.emplace_back(sourceAlbum.empty() ? own : sourceAlbum + "/" + own,
                                       album.empty() ? published : album + "/" + published);
    }
    for (LeftOutFile& file : collection.leftOut) {
        file.name = sourceAlbum.empty() ? file.name : sourceAlbum + "/" + file.name;
        m_leftOut.push_back(std::move(file));
    }
}

void GalleryRun::countRecords() {
    // The run reads a copy of its own, so the user's project is only ever read.
    m_state.out.workingCopyPath = m_state.out.staging.scratch(kWorkingCopyName);
    copyToNewFile(m_state.out.selectedProjectPath, m_state.out.workingCopyPath);
    // Reading every record here checks the whole project before any output is written.
    std::vector<ProjectRecord> records;
    m_state.out.workingCopy.open(m_state.out.workingCopyPath, m_state.out.selectedProjectPath);
    records.reserve(m_state.out.workingCopy.recordsAtMost());
    while (!m_state.out.workingCopy.atEnd()) {
        records.push_back(m_state.out.workingCopy.readRecord());
    }
    m_state.out.workingCopy.close();
    if (records.empty()) {
        throw RunError("The project file \"" + m_state.out.selectedProjectPath +
                           "\" has no pictures. Choose the project of a gallery.",
                       m_state.out.selectedProjectPath, "has no pictures");
    }
    // Each record's values reach the settings in turn, as they will again while it is placed.
    m_state.out.albumFolder = m_state.out.galleryFolder;
    m_state.cursor.records = std::move(records);
    m_state.cursor.nextRecord = 0;
    while (m_step.readNextRecord()) {
    }
    records = std::move(m_state.cursor.records);
    m_state.cursor.records.clear();
    groupRecordsIntoAlbums(std::move(records));
}

bool GalleryRun::takeFirstRecordOrEnd() {
    m_state.cursor.nextRecord = 0;
    return m_step.readNextRecord();
}

bool GalleryRun::writeGalleryPages() {
    GridLayout grid(m_state, m_step, m_settings);
    for (;;) {
        ++m_state.out.pageNumber;
        const std::string& prefix = m_settings.filePrefix();
        m_state.out.pageFileName = galleryFiles::page(prefix, m_state.out.pageNumber);
        const PageNavigation navigation{galleryFiles::page(prefix, m_state.out.pageNumber - 1),
                                        m_state.out.tocPageName,
                                        galleryFiles::page(prefix, m_state.out.pageNumber + 1)};
        if (m_state.cursor.placedNumber >= m_state.cursor.pictureCount) {
            return false;
        }
        expectClassicPages();
        // Web-ready pages are written from the placed pictures instead.
        m_state.out.page.open(m_settings.webReady()
                                  ? std::string()
                                  : m_state.out.staging.stage(m_state.out.pageFileName),
                              m_settings.pageTitle(), m_settings.textColor(), navigation);
        ++m_state.out.pagesWritten;

        const PageLayout layout = currentLayout(m_settings);
        const PictureBox box = currentPictureBox(m_settings, layout);
        if (layout == PageLayout::Two) {
            writeTwoPictureBody(box);
        } else if (grid.writeBody(layout, box) == GridLayout::Outcome::CloseRun) {
            return true;
        }
        m_state.out.page.writePageEnd();
        if (m_state.cursor.pictureNumber > m_state.cursor.pictureCount) {
            return true;
        }
    }
}

void GalleryRun::writeTwoPictureBody(PictureBox box) {
    const auto writePicture = [&] {
        const std::string caption = m_step.pageCaption();
        m_state.out.page.writePictureLine(extractFileName(m_state.link.pictureLink),
                                          m_state.cursor.currentPicture, box, caption);
        m_step.finishLink();
        m_state.out.page.writeCaptionLine(m_state.link.captionAnchor, caption,
                                          m_settings.textColor());
    };
    // A position the step could not fill ends the body, as if the pictures had run out.
    if (!m_step.placePicture()) {
        return;
    }
    writePicture();
    if (m_state.cursor.pictureNumber >= m_state.cursor.pictureCount) {
        return;
    }
    m_step.advancePicture();
    if (!m_step.placePicture()) {
        return;
    }
    writePicture();
    if (m_state.cursor.pictureNumber < m_state.cursor.pictureCount) {
        m_step.advancePicture();
    }
}

void GalleryRun::writeClosingSequence() {
    m_state.out.toc.writeEnd();
    if (m_state.modifyRun && m_state.out.page.isOpen()) {
        m_state.out.page.writeRowClose();
        m_state.out.page.writeRowClose();
    }
}

void GalleryRun::finishRun() {
    m_state.out.projectFile.close();
    writeGalleryOptions();
    // Pages and small files the gallery already holds as they are stay untouched; the
    // project is always written, as the file a reader takes the gallery from.
    const std::string project = galleryFiles::project(m_settings.filePrefix());
    m_keptUnchanged = m_state.out.staging.dropUnchanged(
        [&project](const std::string& name) { return name != project; });
    std::vector<std::string> removals = commitPublished();
    addStalePages(removals);
    m_state.out.staging.commit(galleryFiles::project(m_settings.filePrefix()), removals);
    m_lock.release();
    showClosingMessages();
    m_host.runEnded(tocPath());
}

MetadataReader& GalleryRun::metadataReader() {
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
    try {
        m_state.out.projectFile.close();
    } catch (...) {
        // Already failing: the first failure is the one reported.
    }
    try {
        m_state.out.toc.close();
    } catch (...) {
    }
    try {
        m_state.out.page.close();
    } catch (...) {
    }
    m_state.out.workingCopy.close();
    m_state.out.staging.discard();
}

} // namespace vistrel
