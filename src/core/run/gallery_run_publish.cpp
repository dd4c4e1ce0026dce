// What a run publishes besides its pages: the web copies, the originals and the options
// file.

#include "collect/picture_collector.h"
#include "common/gallery_files.h"
#include "common/html_text.h"
#include "common/name_list.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "common/run_host.h"
#include "make/clip_processor.h"
#include "make/picture_processor.h"
#include "make/web_copies.h"
#include "make/web_copy_cache.h"
#include "project/gallery_options.h"
#include "project/project_file_reader.h"
#include "render/classic/gallery_page_writer.h"
#include "run/gallery_run.h"
#include "run/generation_settings.h"
#include "run/run_messages.h"
#include "store/commit_journal.h"
#include "store/file_operations.h"
#include "store/published_manifest.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vistrel {

void GalleryRun::makeWebCopies() {
    if (!m_processor) {
        m_processor = loadPictureProcessor(m_appFolder);
    }
    const bool modify = m_state.modifyRun;
    const PageLayout layout = m_settings.picturesPerPage().value_or(PageLayout::Two);
    WebCopyPlan plan;
    plan.galleryFolder = m_state.out.albumFolder;
    plan.prefix = m_settings.filePrefix();
    plan.recordedSourceFolder = modify ? m_settings.sourceFolder() : std::string();
    plan.thumbBox = thumbnailBox(layout, m_settings.scale().value_or(1.0), m_settings.pictureGrid(),
                                 m_settings.displaySize());
    plan.displaySize = m_settings.displaySize();
    plan.displayFormat = m_settings.webFormat();
    plan.maxPixels = m_settings.maxPixels();
    plan.progressBefore = m_progressBefore;
    plan.progressTotal = m_progressTotal;

    const std::vector<std::string>& names = modify ? m_recordPictures : m_state.cursor.pictures;
    std::vector<WebCopyRequest> requests;
    requests.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string source;
        if (!modify) {
            source = m_state.cursor.pictureSources[i];
        } else if (const std::string own = joinPath(plan.galleryFolder, names[i]);
                   identityOf(own)) {
            // A link planted in the gallery is no picture of it: identityOf takes regular
            // files only.
            source = own;
        }
        requests.push_back({names[i], source, modify ? names[i] : extractFileName(source)});
    }
    WebCopies copies(plan, m_host, m_state.out.staging, *m_processor);
    copies.setClipProcessor([this]() -> ClipProcessor& { return clipProcessor(); });
    const std::vector<std::optional<WebCopySet>> sets = copies.make(requests);
    m_publishedCopies = copies.publishedFiles();

    std::set<std::string> dropped;
    std::map<std::string, std::string> originalSources;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (sets[i]) {
            m_webCopies.emplace(names[i], *sets[i]);
            originalSources[names[i]] = sets[i]->originalPath;
        } else {
            dropped.insert(names[i]);
        }
    }
    if (modify && !copies.leftOut().empty()) {
        const LeftOutFile& first = copies.leftOut().front();
        const std::string path = joinPath(plan.galleryFolder, first.name);
        throw RunError("The gallery's picture \"" + path + "\" cannot be read: " + first.detail,
                       path, first.detail);
    }
    // Named from the top of the source tree, as the files left out when collecting are.
    const std::string& album = m_state.out.albumSourcePath;
    for (LeftOutFile file : copies.leftOut()) {
        file.name = album.empty() ? file.name : album + "/" + file.name;
        m_leftOut.push_back(std::move(file));
    }
    dropLeftOutPictures(dropped);
    if (m_settings.publishOriginals()) {
        putOriginalsInPlace(originalSources);
    }
}

void GalleryRun::dropLeftOutPictures(const std::set<std::string>& names) {
    if (names.empty()) {
        return;
    }
    PictureCursor& cursor = m_state.cursor;
    std::vector<std::string> pictures, sources, captions;
    for (std::size_t i = 0; i < cursor.pictures.size(); ++i) {
        if (names.contains(cursor.pictures[i])) {
            m_state.out.staging.unstage(cursor.pictures[i]);
            continue;
        }
        pictures.push_back(cursor.pictures[i]);
        if (i < cursor.pictureSources.size()) {
            sources.push_back(cursor.pictureSources[i]);
        }
        if (i < cursor.pictureCaptions.size()) {
            captions.push_back(cursor.pictureCaptions[i]);
        }
    }
    cursor.pictures = std::move(pictures);
    cursor.pictureSources = std::move(sources);
    cursor.pictureCaptions = std::move(captions);
    cursor.nextNumber = static_cast<int>(cursor.pictures.size()) + 1;
}

void GalleryRun::putOriginalsInPlace(const std::map<std::string, std::string>& originalSources) {
    const std::vector<std::string>& names =
        m_state.modifyRun ? m_recordPictures : m_state.cursor.pictures;
    StagingArea& staging = m_state.out.staging;
    // Classic pages show the originals; a gallery that holds none can take them again from the
    // pictures' folder its project records, while they are the same size and time.
    WebCopyCache cache;
    PictureFolderIndex recorded(m_state.modifyRun ? m_settings.sourceFolder() : std::string());
    bool cacheLoaded = false;
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        if (identityOf(staging.currentPath(name))) {
            continue;
        }
        std::string source;
        if (const auto known = originalSources.find(name); known != originalSources.end()) {
            source = known->second;
        } else if (m_state.modifyRun) {
            if (!cacheLoaded) {
                cache.load(joinPath(m_state.out.albumFolder,
                                    galleryFiles::copiesCache(m_settings.filePrefix())));
                cacheLoaded = true;
            }
            if (const WebCopyCache::Entry* entry = cache.find(name)) {
                source = recorded.find(entry->source);
            }
        }
        if (source.empty()) {
            missing.push_back(name);
        } else {
            copyToNewFile(source, staging.stage(name));
        }
    }
    if (!missing.empty()) {
        const std::string problem = "holds no original of " + std::to_string(missing.size()) +
                                    (missing.size() == 1 ? " picture (" : " pictures (") +
                                    fewNames(missing) + ")";
        throw RunError("The gallery \"" + m_state.out.albumFolder + "\" " + problem +
                           ", and the pictures' folder \"" + m_settings.sourceFolder() +
                           "\" no longer has them. Pages that show the originals need them: "
                           "run generate again with the pictures' folder.",
                       m_state.out.albumFolder, problem);
    }
    if (m_settings.webReady()) {
        cleanOriginals(names);
    }
}

// Web-ready originals leave the computer with neither the place they were taken nor the
// camera's serial numbers, unless the user keeps them: each is cleaned in a staged copy of
// its own, its pixels untouched. One that cannot be cleaned is not published.
void GalleryRun::cleanOriginals(const std::vector<std::string>& names) {
    StagingArea& staging = m_state.out.staging;
    for (const std::string& name : names) {
        const auto copies = m_webCopies.find(name);
        if (copies == m_webCopies.end()) {
            continue;
        }
        if (!copies->second.clipFile.empty()) {
            copies->second.originalPublished = settleClipOriginal(name);
            continue;
        }
        if (m_settings.keepLocation()) {
            if (metadataReader().carriesPlace(staging.currentPath(name))) {
                m_originalsWithPlace.push_back(name);
            }
            copies->second.originalPublished = true;
            continue;
        }
        const bool stagedByRun = staging.isStaged(name);
        if (!stagedByRun) {
            // An original an earlier run left in the gallery is cleaned in a copy; when
            // there was nothing to take out, the gallery's file stays as it is.
            const std::string inGallery = staging.currentPath(name);
            copyToNewFile(inGallery, staging.stage(name));
        }
        const PlaceRemoval removal = metadataReader().removePlace(staging.currentPath(name));
        if (removal.uncleanable) {
            staging.unstage(name);
            m_originalsWithheld.push_back(name);
            continue;
        }
        if (!removal.cleaned && !stagedByRun) {
            staging.unstage(name);
        }
        copies->second.originalPublished = true;
    }
}

void GalleryRun::checkSomethingToPublish() const {
    // A folder without pictures is refused before a run starts; here every picture it had
    // was left out.
    const bool nothing = std::all_of(m_albums.begin(), m_albums.end(), [](const AlbumWork& album) {
        return album.pictureCount == 0;
    });
    if (!m_state.modifyRun && nothing && !m_leftOut.empty()) {
        throw RunError("No picture of \"" + m_settings.sourceFolder() +
                           "\" could be published; nothing was written. " +
                           leftOutFilesMessage(m_leftOut, m_settings.maxPixels()),
                       m_settings.sourceFolder(), "no picture to publish");
    }
}

void GalleryRun::writeGalleryOptions() {
    // A gallery of the defaults needs no options file; one left by an earlier run is
    // brought up to date so that regenerating keeps what this run chose.
    const std::string name = galleryFiles::options(m_settings.filePrefix());
    const GalleryOptions options = galleryOptionsOf(m_settings);
    if (!differsFromClassic(options) && !fileExists(joinPath(m_state.out.galleryFolder, name))) {
        return;
    }
    writeNewFile(m_state.out.staging.stage(name), formatGalleryOptions(options));
}

void GalleryRun::expectClassicPages() {
    StagingArea& staging = m_state.out.staging;
    if (m_settings.webReady() || staging.isExpected(m_state.out.pageFileName)) {
        return;
    }
    // A block of the next pages at a time, never more than the album has pictures.
    constexpr int kPagesAhead = 32;
    std::vector<std::string> names;
    const int first = m_state.out.pageNumber;
    for (int number = first; number < first + kPagesAhead && number <= m_state.cursor.pictureCount;
         ++number) {
        names.push_back(galleryFiles::page(m_settings.filePrefix(), number));
    }
    staging.expectNames(names);
}

} // namespace vistrel
