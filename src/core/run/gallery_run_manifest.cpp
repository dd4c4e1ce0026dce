// What a run leaves of itself in the gallery: the manifest of the files it published, from
// which the next run takes away what that one no longer publishes.

#include "collect/picture_collector.h"
#include "common/file_operations.h"
#include "common/gallery_files.h"
#include "common/html_text.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "common/run_host.h"
#include "make/web_copy_cache.h"
#include "project/project_file_reader.h"
#include "render/classic/gallery_page_writer.h"
#include "run/gallery_run.h"
#include "run/run_messages.h"
#include "store/commit_journal.h"
#include "store/published_manifest.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vistrel {
namespace {

// The files of the cache's copies, from any version of the cache: a line's eighth to tenth
// words name the display copy and the thumbnails, in web/ and thumbs/ when bare.
std::vector<std::string> copiesNamedByCache(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || !line.starts_with("# vistrel web copies")) {
        return names;
    }
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields(10);
        for (std::string& field : fields) {
            words >> field;
        }
        for (std::size_t i = 7; i < 10; ++i) {
            const std::string file = decodeUrlName(fields[i]);
            const std::string name = file.find('/') != std::string::npos ? file
                                     : i == 7                            ? "web/" + file
                                                                         : "thumbs/" + file;
            if (fields[i] != "-" && isGalleryFileName(name)) {
                names.push_back(name);
            }
        }
    }
    return names;
}

} // namespace

// A gallery made before manifests were kept: its project's pictures and the cache's copies
// are the program's own files, taken as they are now. In a folder that is also the source
// the project's pictures may be the user's, so none of them is counted.
std::optional<PublishedManifest::Files> GalleryRun::publishedBeforeManifests() const {
    const std::string& folder = m_galleryFolder;
    const std::string project = joinPath(folder, galleryFiles::project(m_prefix));
    if (!fileExists(project)) {
        return std::nullopt;
    }
    PublishedManifest::Files files;
    const auto add = [&](const std::string& name) {
        if (const auto identity = identityOf(joinPath(folder, name))) {
            files.emplace(name, *identity);
        }
    };
    try {
        ProjectFileReader reader;
        reader.open(project, project);
        while (!reader.atEnd()) {
            const ProjectRecord record = reader.readRecord();
            if (!sameFile(record.sourceFolder, folder)) {
                add(record.pictureName);
            }
        }
    } catch (const RunError&) {
        // A damaged project names nothing for certain.
        return std::nullopt;
    }
    for (const std::string& name :
         copiesNamedByCache(joinPath(folder, galleryFiles::copiesCache(m_prefix)))) {
        add(name);
    }
    return files;
}

std::vector<std::string> GalleryRun::commitPublished() {
    StagingArea& staging = m_staging;
    const std::string manifestName = galleryFiles::manifest(m_prefix);
    const std::string& folder = m_galleryFolder;
    auto earlier = PublishedManifest::read(joinPath(folder, manifestName));
    if (!earlier) {
        earlier = publishedBeforeManifests();
    }

    // What the gallery holds of this program after the run: everything staged, the copies it
    // kept, and the originals it shows that are its own copies, never a file of the source
    // folder. Names are relative to the gallery folder, each album's with its folder.
    std::set<std::string> published(staging.stagedNames().begin(), staging.stagedNames().end());
    // The files the captions link to, by their names beside the pages.
    std::set<std::string> linkedNames;
    for (const AlbumPlan& album : m_plan.albums) {
        for (const DecidedPicture& picture : album.pictures) {
            if (picture.captionLinked) {
                linkedNames.insert(inAlbum(album.folder, picture.captionLinkName));
            }
        }
    }
    published.insert(m_keptUnchanged.begin(), m_keptUnchanged.end());
    std::set<std::string> protectedNames;
    std::set<std::string> pictures;
    const bool showsOriginals = !m_request.webReady || m_request.publishOriginals;
    for (const AlbumWork& album : m_albums) {
        for (const std::string& name : album.publishedCopies) {
            published.insert(inAlbum(album, name));
        }
        for (const std::string& name : album.protectedNames) {
            protectedNames.insert(inAlbum(album, name));
        }
        for (const std::string& name : album.names()) {
            const std::string full = inAlbum(album, name);
            // Kept only to tell a linked file from a picture, which few galleries need.
            if (!linkedNames.empty()) {
                pictures.insert(full);
            }
            if (!showsOriginals) {
                continue;
            }
            const auto copies = album.webCopies.find(name);
            if (copies != album.webCopies.end() && !copies->second.originalPublished) {
                continue;
            }
            const bool ours = m_modifyRun ? (earlier && earlier->contains(full))
                                          : !album.protectedNames.contains(name);
            if (ours) {
                published.insert(full);
            }
        }
    }
    // A modify run writes neither the fixed images nor the link files again: the earlier
    // run's stay published while the pages of an album of this run use them.
    if (earlier) {
        std::set<std::string> albumFolders;
        for (const AlbumWork& album : m_albums) {
            if (album.shown) {
                albumFolders.insert(album.folder.galleryPath);
            }
        }
        for (const auto& [name, identity] : *earlier) {
            // A caption linking to its own picture keeps no original the run does not show.
            const bool linkedFile = linkedNames.contains(name) && !pictures.contains(name);
            const std::size_t slash = name.rfind('/');
            const bool inAlbumOfRun =
                albumFolders.contains(slash == std::string::npos ? "" : name.substr(0, slash));
            if ((PictureCollector::isFixedImageName(extractFileName(name)) && inAlbumOfRun) ||
                linkedFile) {
                published.insert(name);
            }
        }
    }
    for (const std::string& name : protectedNames) {
        published.erase(name);
    }
    published.erase(manifestName);
    PublishedManifest::Files files;
    for (const std::string& name : published) {
        // Staged files keep their times when they are moved into place; a copy's are known
        // already.
        auto identity = staging.notedIdentity(name);
        if (!identity) {
            identity = identityOf(staging.currentPath(name));
        }
        if (identity) {
            files.emplace(name, *identity);
        }
    }
    writeNewFile(staging.stage(manifestName), PublishedManifest::format(files));

    std::vector<std::string> removals;
    if (earlier) {
        for (const auto& [name, identity] : *earlier) {
            if (!published.contains(name) && !protectedNames.contains(name) &&
                identityOf(joinPath(folder, name)) == identity) {
                removals.push_back(name);
            }
        }
    }
    return removals;
}

void GalleryRun::addStalePages(std::vector<std::string>& removals) const {
    // A gallery made before manifests were kept lists no page: pages past the new last one go
    // when this program wrote them, any other file of that name stays.
    std::set<std::string> removed(removals.begin(), removals.end());
    for (const AlbumPlan& album : m_plan.albums) {
        const std::string folder = album.folder.galleryPath.empty()
                                       ? m_galleryFolder
                                       : joinPath(m_galleryFolder, album.folder.galleryPath);
        const int written = static_cast<int>(album.classic.pages.size() + album.web.pages.size());
        for (int number = written + 1;; ++number) {
            const std::string page = galleryFiles::page(m_prefix, number);
            const std::string path = joinPath(folder, page);
            if (!fileExists(path)) {
                break;
            }
            std::string name = inAlbum(album.folder, page);
            if (!removed.contains(name) && isGeneratedGalleryPage(path)) {
                removed.insert(name);
                removals.push_back(std::move(name));
            }
        }
    }
}

// What the run did besides its pages, said once the gallery is in place.
void GalleryRun::finishRun() {
    writeGalleryOptions();
    // Pages and small files the gallery already holds as they are stay untouched; the
    // project is always written, as the file a reader takes the gallery from.
    const std::string project = galleryFiles::project(m_prefix);
    m_keptUnchanged =
        m_staging.dropUnchanged([&project](const std::string& name) { return name != project; });
    std::vector<std::string> removals = commitPublished();
    addStalePages(removals);
    m_staging.commit(project, removals);
    m_lock.release();
    m_report.outcome = RunOutcome::Finished;
    m_report.clips = clipCount();
    m_report.tocPath = tocPath();
    m_report.renamedAlbums = renamedAlbums();
    showClosingMessages();
    m_host.runEnded(tocPath());
}

void GalleryRun::showClosingMessages() {
    if (!m_report.renamedPictures.empty()) {
        m_host.showMessage(renamedPicturesMessage(m_report.renamedPictures), "Pictures renamed");
    }
    if (const std::vector<RenamedAlbum> albums = renamedAlbums(); !albums.empty()) {
        m_host.showMessage(renamedAlbumsMessage(albums), kRenamedAlbumsTitle);
    }
    if (!m_report.leftOut.empty()) {
        m_host.showMessage(leftOutFilesMessage(m_report.leftOut, m_request.maxPixels),
                           kLeftOutFilesTitle);
    }
    if (!m_report.originalsWithPlace.empty() || !m_report.originalsWithheld.empty()) {
        m_host.showMessage(
            originalsMessage(m_report.originalsWithPlace, m_report.originalsWithheld),
            kOriginalsTitle);
    }
    if (m_report.metadataFallbacks > 0) {
        m_host.showMessage(metadataFallbacksMessage(m_report.metadataFallbacks), "Captions");
    }
}

} // namespace vistrel
