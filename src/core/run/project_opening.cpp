#include "run/project_opening.h"

#include "common/path_helpers.h"
#include "project/gallery_options.h"
#include "project/project_file_reader.h"
#include "run/generation_settings.h"
#include "store/gallery_lock.h"
#include "store/staging_area.h"

namespace vistrel {

namespace {

// A run killed while it put its gallery in place left the project and the options of the
// new gallery half in place: its commit is finished first, so that what is read is the
// gallery's own. A gallery another run holds, or one that cannot be written, is read as it
// is; its own run finishes the commit.
void finishInterruptedCommit(const std::string& folder) {
    try {
        GalleryLock lock;
        lock.acquire(folder);
        StagingArea::finishInterrupted(folder);
    } catch (const std::exception&) {
        // Read as it is.
    }
}

} // namespace

std::optional<ProjectRecord> openProject(const std::string& folder, const std::string& projectName,
                                         GenerationSettings& settings) {
    const std::string project = joinPath(folder, projectName);
    finishInterruptedCommit(folder);
    // Both files are read before any setting changes, so that a damaged one changes nothing.
    const GalleryOptions options = readGalleryOptions(galleryOptionsPath(project));
    const std::optional<ProjectRecord> first = readFirstRecord(project);
    if (!first) {
        return std::nullopt;
    }
    settings.setModifyExisting(Choice::On);
    settings.setSelectedProject(projectName);
    settings.applyProjectSettings(*first);
    applyGalleryOptions(options, settings);
    if (const auto recorded = pageLayoutFromText(first->perPage)) {
        settings.setPicturesPerPage(recorded);
    } else if (!options.perPage) {
        settings.setPicturesPerPage(std::nullopt);
    }
    settings.setDestinationFolder(folder);
    return first;
}

void applyGalleryOptions(const GalleryOptions& options, GenerationSettings& settings) {
    settings.setWebReady(options.webReady);
    settings.setDisplaySize(options.displaySize);
    settings.setWebFormat(options.webFormat);
    settings.setPublishOriginals(options.publishOriginals);
    settings.setKeepLocation(options.keepLocation);
    settings.setAlbums(options.albums);
    settings.setVideos(options.videos);
    settings.setThemeFromGalleryOptions(options.theme);
    settings.setLanguage(options.language);
    settings.setPictureGrid(options.grid);
    settings.setPictureDetails(options.pictureDetails);
    settings.setBaseUrl(options.baseUrl);
    settings.setCaptionSource(options.captions);
    settings.setPictureOrder(options.order);
    if (options.perPage) {
        settings.setPicturesPerPage(options.perPage);
    }
    if (options.scale) {
        settings.setScale(options.scale);
    }
}

} // namespace vistrel
