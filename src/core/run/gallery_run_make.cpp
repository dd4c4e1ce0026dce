// Make: the copies every page shows. Web-ready runs make a display copy and thumbnails of
// every picture (and a web copy of every clip), and publish originals cleaned of their
// place; a classic modify run puts back originals the gallery lacks.

#include "collect/picture_collector.h"
#include "common/file_operations.h"
#include "common/gallery_files.h"
#include "common/name_list.h"
#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_error.h"
#include "common/run_host.h"
#include "make/clip_processor.h"
#include "make/picture_processor.h"
#include "make/web_copies.h"
#include "make/web_copy_cache.h"
#include "render/web/web_details.h"
#include "run/gallery_run.h"
#include "run/run_messages.h"

#include <algorithm>

namespace vistrel {

namespace {

std::string albumFolderPath(const std::string& gallery, const AlbumWork& album) {
    return album.folder.galleryPath.empty() ? gallery : joinPath(gallery, album.folder.galleryPath);
}

} // namespace

void GalleryRun::makeAlbumCopies() {
    m_progressBefore = 0;
    m_progressTotal = 0;
    if (m_albums.size() > 1) {
        for (const AlbumWork& album : m_albums) {
            m_progressTotal += static_cast<int>(album.names().size());
        }
    }
    for (AlbumWork& album : m_albums) {
        enterAlbum(album);
        if (m_request.webReady) {
            makeWebCopies(album);
            m_progressBefore += static_cast<int>(album.names().size());
        } else if (m_modifyRun) {
            putOriginalsInPlace(album, {});
        }
        album.pictureCount = static_cast<int>(album.names().size());
        leaveAlbum();
    }
    // The albums below come after the ones above them: one pass from the end settles which
    // have pictures at any depth.
    for (std::size_t i = m_albums.size(); i-- > 0;) {
        AlbumWork& album = m_albums[i];
        album.shown =
            album.pictureCount > 0 || album.folder.path.empty() ||
            std::any_of(album.folder.children.begin(), album.folder.children.end(),
                        [&](int child) { return m_albums[static_cast<std::size_t>(child)].shown; });
    }
}

void GalleryRun::makeWebCopies(AlbumWork& album) {
    if (!m_processor) {
        m_processor = loadPictureProcessor(m_appFolder);
    }
    const bool modify = m_modifyRun;
    const PageLayout layout = m_request.picturesPerPage.value_or(PageLayout::Two);
    const std::string albumFolder = albumFolderPath(m_galleryFolder, album);
    const std::string sourceFolder = joinPath(m_sourceFolder, album.folder.path);
    WebCopyPlan plan;
    plan.galleryFolder = albumFolder;
    plan.prefix = m_prefix;
    plan.recordedSourceFolder =
        modify ? (album.folder.path.empty() ? m_sourceFolder : sourceFolder) : std::string();
    plan.thumbBox = thumbnailBox(layout, m_request.scale.value_or(1.0), m_request.pictureGrid,
                                 m_request.displaySize);
    plan.displaySize = m_request.displaySize;
    plan.displayFormat = m_request.webFormat;
    plan.maxPixels = m_request.maxPixels;
    plan.progressBefore = m_progressBefore;
    plan.progressTotal = m_progressTotal;

    const std::vector<std::string>& names = album.names();
    std::vector<WebCopyRequest> requests;
    requests.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string source;
        if (!modify) {
            source = album.sources[i];
        } else if (const std::string own = joinPath(albumFolder, names[i]); identityOf(own)) {
            // A link planted in the gallery is no picture of it: identityOf takes regular
            // files only.
            source = own;
        }
        requests.push_back({names[i], source, modify ? names[i] : extractFileName(source)});
    }
    WebCopies copies(plan, m_host, m_staging, *m_processor);
    copies.setClipProcessor([this]() -> ClipProcessor& { return clipProcessor(); });
    const std::vector<std::optional<WebCopySet>> sets = copies.make(requests);
    album.publishedCopies = copies.publishedFiles();

    std::set<std::string> dropped;
    std::map<std::string, std::string> originalSources;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (sets[i]) {
            album.webCopies.emplace(names[i], *sets[i]);
            originalSources[names[i]] = sets[i]->originalPath;
        } else {
            dropped.insert(names[i]);
        }
    }
    if (modify && !copies.leftOut().empty()) {
        const LeftOutFile& first = copies.leftOut().front();
        const std::string path = joinPath(albumFolder, first.name);
        throw RunError("The gallery's picture \"" + path + "\" cannot be read: " + first.detail,
                       path, first.detail);
    }
    // Named from the top of the source tree, as the files left out when collecting are.
    for (LeftOutFile file : copies.leftOut()) {
        file.name = album.folder.path.empty() ? file.name : album.folder.path + "/" + file.name;
        m_report.leftOut.push_back(std::move(file));
    }
    dropLeftOutPictures(album, dropped);
    if (m_request.publishOriginals) {
        putOriginalsInPlace(album, originalSources);
    }
}

void GalleryRun::dropLeftOutPictures(AlbumWork& album, const std::set<std::string>& names) {
    if (names.empty()) {
        return;
    }
    std::vector<std::string> pictures, sources, captions;
    for (std::size_t i = 0; i < album.pictures.size(); ++i) {
        if (names.contains(album.pictures[i])) {
            m_staging.unstage(album.pictures[i]);
            continue;
        }
        pictures.push_back(album.pictures[i]);
        if (i < album.sources.size()) {
            sources.push_back(album.sources[i]);
        }
        if (i < album.captions.size()) {
            captions.push_back(album.captions[i]);
        }
    }
    album.pictures = std::move(pictures);
    album.sources = std::move(sources);
    album.captions = std::move(captions);
}

void GalleryRun::putOriginalsInPlace(AlbumWork& album,
                                     const std::map<std::string, std::string>& originalSources) {
    const std::vector<std::string>& names = album.names();
    const std::string albumFolder = albumFolderPath(m_galleryFolder, album);
    const std::string sourceFolder =
        album.folder.path.empty() ? m_sourceFolder : joinPath(m_sourceFolder, album.folder.path);
    // Classic pages show the originals; a gallery that holds none can take them again from the
    // pictures' folder its project records, while they are the same size and time.
    WebCopyCache cache;
    PictureFolderIndex recorded(m_modifyRun ? sourceFolder : std::string());
    bool cacheLoaded = false;
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        if (identityOf(m_staging.currentPath(name))) {
            continue;
        }
        std::string source;
        if (const auto known = originalSources.find(name); known != originalSources.end()) {
            source = known->second;
        } else if (m_modifyRun) {
            if (!cacheLoaded) {
                cache.load(joinPath(albumFolder, galleryFiles::copiesCache(m_prefix)));
                cacheLoaded = true;
            }
            if (const WebCopyCache::Entry* entry = cache.find(name)) {
                source = recorded.find(entry->source);
            }
        }
        if (source.empty()) {
            missing.push_back(name);
        } else {
            copyToNewFile(source, m_staging.stage(name));
        }
    }
    if (!missing.empty()) {
        const std::string problem = "holds no original of " + std::to_string(missing.size()) +
                                    (missing.size() == 1 ? " picture (" : " pictures (") +
                                    fewNames(missing) + ")";
        throw RunError("The gallery \"" + albumFolder + "\" " + problem +
                           ", and the pictures' folder \"" + sourceFolder +
                           "\" no longer has them. Pages that show the originals need them: "
                           "run generate again with the pictures' folder.",
                       albumFolder, problem);
    }
    if (m_request.webReady) {
        cleanOriginals(album);
    }
}

// Web-ready originals leave the computer with neither the place they were taken nor the
// camera's serial numbers, unless the user keeps them: each is cleaned in a staged copy of
// its own, its pixels untouched. One that cannot be cleaned is not published.
void GalleryRun::cleanOriginals(AlbumWork& album) {
    for (const std::string& name : album.names()) {
        const auto copies = album.webCopies.find(name);
        if (copies == album.webCopies.end()) {
            continue;
        }
        if (!copies->second.clipFile.empty()) {
            copies->second.originalPublished = settleClipOriginal(name);
            continue;
        }
        if (m_request.keepLocation) {
            if (metadataReader().carriesPlace(m_staging.currentPath(name))) {
                m_report.originalsWithPlace.push_back(name);
            }
            copies->second.originalPublished = true;
            continue;
        }
        const bool stagedByRun = m_staging.isStaged(name);
        if (!stagedByRun) {
            // An original an earlier run left in the gallery is cleaned in a copy; when
            // there was nothing to take out, the gallery's file stays as it is.
            const std::string inGallery = m_staging.currentPath(name);
            copyToNewFile(inGallery, m_staging.stage(name));
        }
        const PlaceRemoval removal = metadataReader().removePlace(m_staging.currentPath(name));
        if (removal.uncleanable) {
            m_staging.unstage(name);
            m_report.originalsWithheld.push_back(name);
            continue;
        }
        if (!removal.cleaned && !stagedByRun) {
            m_staging.unstage(name);
        }
        copies->second.originalPublished = true;
    }
}

// Exiv2 cannot take a place out of a clip, and its pixels are never rewritten: a clip that
// names one, or holds a track that may (drones write their position in a subtitle or data
// track), is published only when the place is kept on request, and then said.
bool GalleryRun::settleClipOriginal(const std::string& name) {
    const std::string path = m_staging.currentPath(name);
    const auto info = clipProcessor().probe(path, m_request.maxPixels, nullptr);
    const bool place = !info || info->carriesPlace || info->otherTracks;
    if (place && !m_request.keepLocation) {
        m_staging.unstage(name);
        m_report.originalsWithheld.push_back(name);
        return false;
    }
    if (place) {
        m_report.originalsWithPlace.push_back(name);
    }
    return true;
}

void GalleryRun::checkSomethingToPublish() const {
    // A folder without pictures is refused before a run starts; here every picture it had
    // was left out.
    const bool nothing = std::all_of(m_albums.begin(), m_albums.end(), [](const AlbumWork& album) {
        return album.pictureCount == 0;
    });
    if (!m_modifyRun && nothing && !m_report.leftOut.empty()) {
        throw RunError("No picture of \"" + m_sourceFolder +
                           "\" could be published; nothing was written. " +
                           leftOutFilesMessage(m_report.leftOut, m_request.maxPixels),
                       m_sourceFolder, "no picture to publish");
    }
}

void GalleryRun::readPictureDetails(AlbumWork& album) {
    if (!m_request.pictureDetails) {
        return;
    }
    for (const std::string& name : album.names()) {
        const auto copies = album.webCopies.find(name);
        // A clip's recording details are not read; a picture whose file is gone has none.
        if (copies == album.webCopies.end() || !copies->second.clipFile.empty() ||
            copies->second.originalPath.empty()) {
            continue;
        }
        album.details[name] = detailLines(metadataReader().readDetails(copies->second.originalPath),
                                          webDetailWords(*m_words));
    }
}

ClipProcessor& GalleryRun::clipProcessor() {
    if (!m_clipProcessor) {
        m_clipProcessor = loadClipProcessor(m_appFolder);
    }
    return *m_clipProcessor;
}

int GalleryRun::clipCount() const {
    int clips = 0;
    for (const AlbumWork& album : m_albums) {
        for (const auto& [name, copies] : album.webCopies) {
            clips += copies.clipFile.empty() ? 0 : 1;
        }
    }
    return clips;
}

void GalleryRun::setClipProcessor(std::unique_ptr<ClipProcessor> processor) {
    m_clipProcessor = std::move(processor);
}

} // namespace vistrel
