// The run album by album: every stage goes through all albums before the next begins, so
// that a parent's pages know which of the albums below it have pictures.

#include "collect/clip_kind.h"
#include "collect/directory_listing.h"
#include "common/gallery_files.h"
#include "common/html_text.h"
#include "common/image_kind.h"
#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_host.h"
#include "common/run_stop.h"
#include "plan/album_navigation.h"
#include "render/web/web_page_writer.h"
#include "render/web/web_ready_output.h"
#include "run/gallery_run.h"
#include "store/file_operations.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace vistrel {

namespace {

// An album's text is a title and a few lines; more is not read.
constexpr std::size_t kMaxAlbumTextBytes = 64 * 1024;

bool isWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    const auto [end, unused] =
        std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    (void)unused;
    return end == outer.end();
}

} // namespace

std::vector<RenamedAlbum> GalleryRun::renamedAlbums() const {
    std::vector<RenamedAlbum> renamed;
    for (const AlbumWork& album : m_albums) {
        if (album.folder.path != album.folder.galleryPath && album.shown) {
            renamed.push_back({album.folder.path, album.folder.galleryPath,
                               std::string(galleryFiles::ownNameKind(album.folder.name,
                                                                     m_settings.filePrefix()))});
        }
    }
    return renamed;
}

std::vector<std::string> GalleryRun::albumSkippedFolders() const {
    // A gallery written inside the tree of its pictures is no album of it, nor are its own
    // folders of copies when the two are one folder.
    std::vector<std::string> skipped;
    std::error_code error;
    const auto source = std::filesystem::weakly_canonical(m_state.sourceFolder, error);
    const auto gallery = std::filesystem::weakly_canonical(m_state.out.galleryFolder, error);
    if (error) {
        return skipped;
    }
    if (gallery != source && isWithin(gallery, source)) {
        skipped.push_back(gallery.string());
    }
    return skipped;
}

void GalleryRun::collectAlbums() {
    std::vector<AlbumFolder> folders;
    if (m_settings.albums()) {
        AlbumListing listing = listAlbumFolders(m_state.sourceFolder, sourceWildcards(m_settings),
                                                albumSkippedFolders(), m_settings.filePrefix());
        folders = std::move(listing.albums);
        m_leftOut.insert(m_leftOut.end(), std::make_move_iterator(listing.unreadable.begin()),
                         std::make_move_iterator(listing.unreadable.end()));
    } else {
        folders.emplace_back();
    }
    m_albums.clear();
    m_albums.reserve(folders.size());
    for (AlbumFolder& folder : folders) {
        m_albums.emplace_back().folder = std::move(folder);
    }
    m_state.caption.defaultText = "First image caption";
    // Progress counts the pictures of every album listed, so that it runs on across albums.
    std::vector<int> listed;
    m_progressBefore = 0;
    m_progressTotal = 0;
    if (m_albums.size() > 1) {
        for (const AlbumWork& album : m_albums) {
            listed.push_back(album.folder.listedPictures);
            m_progressTotal += listed.back();
        }
    }
    for (std::size_t i = 0; i < m_albums.size(); ++i) {
        AlbumWork& album = m_albums[i];
        if (!album.folder.galleryPath.empty()) {
            m_state.out.staging.stageFolder(album.folder.galleryPath);
        }
        enterAlbum(album);
        collectPictures();
        leaveAlbum(album);
        m_progressBefore += listed.empty() ? 0 : listed[i];
    }
}

void GalleryRun::groupRecordsIntoAlbums(std::vector<ProjectRecord> records) {
    // A record's picture name holds its album's folder: the albums come back in the order of
    // their first records, each after the albums above it.
    std::map<std::string, std::size_t> indexOf;
    m_albums.clear();
    const auto albumAt = [&](const std::string& path, auto& self) -> std::size_t {
        if (const auto known = indexOf.find(path); known != indexOf.end()) {
            return known->second;
        }
        const std::size_t slash = path.rfind('/');
        const int parent =
            path.empty()
                ? -1
                : static_cast<int>(self(
                      slash == std::string::npos ? std::string() : path.substr(0, slash), self));
        const std::size_t index = m_albums.size();
        AlbumWork& album = m_albums.emplace_back();
        album.folder.galleryPath = path;
        album.folder.galleryName = path.substr(slash == std::string::npos ? 0 : slash + 1);
        album.folder.parent = parent;
        if (parent >= 0) {
            AlbumWork& above = m_albums[static_cast<std::size_t>(parent)];
            album.folder.depth = above.folder.depth + 1;
            above.folder.children.push_back(static_cast<int>(index));
            // The pictures' folder of an album published under another name than its own.
            album.folder.name = albumSourceName(joinPath(m_state.sourceFolder, above.folder.path),
                                                album.folder.galleryName, m_settings.filePrefix());
            album.folder.path = above.folder.path.empty()
                                    ? album.folder.name
                                    : above.folder.path + "/" + album.folder.name;
        }
        indexOf.emplace(path, index);
        return index;
    };
    albumAt("", albumAt);
    // Each record's album first, so that each album's records are put in a list of their
    // number, and a gallery of one album keeps the list it was read into: a project of many
    // thousand records is then held once, not twice.
    std::vector<std::size_t> albumOf;
    albumOf.reserve(records.size());
    for (const ProjectRecord& record : records) {
        const std::size_t slash = record.pictureName.rfind('/');
        albumOf.push_back(albumAt(slash == std::string::npos ? std::string()
                                                             : record.pictureName.substr(0, slash),
                                  albumAt));
    }
    std::vector<std::size_t> counts(m_albums.size());
    for (const std::size_t album : albumOf) {
        ++counts[album];
    }
    for (std::size_t i = 0; i < m_albums.size(); ++i) {
        m_albums[i].recordPictures.reserve(counts[i]);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& name = records[i].pictureName;
        m_albums[albumOf[i]].recordPictures.push_back(name.substr(name.rfind('/') + 1));
    }
    if (m_albums.size() == 1) {
        m_albums.front().cursor.records = std::move(records);
        // Read one by one, the list grew past its size.
        m_albums.front().cursor.records.shrink_to_fit();
    } else {
        for (std::size_t i = 0; i < m_albums.size(); ++i) {
            m_albums[i].cursor.records.reserve(counts[i]);
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            m_albums[albumOf[i]].cursor.records.push_back(std::move(records[i]));
        }
    }
    records.clear();
    records.shrink_to_fit();
    // Titles come from the pictures' folder while it still has them.
    for (AlbumWork& album : m_albums) {
        if (album.folder.path.empty()) {
            continue;
        }
        m_state.out.staging.stageFolder(album.folder.galleryPath);
        const std::string text =
            joinPath(joinPath(m_state.sourceFolder, album.folder.path), kAlbumTextName);
        const FileRead read = readRegularFile(text, kMaxAlbumTextBytes, LinkPolicy::refuseLinks());
        if (read.bytes) {
            applyAlbumText(*read.bytes, album.folder);
        }
    }
}

void GalleryRun::makeAlbumCopies() {
    m_progressBefore = 0;
    m_progressTotal = 0;
    if (m_albums.size() > 1) {
        for (const AlbumWork& album : m_albums) {
            m_progressTotal += static_cast<int>(m_state.modifyRun ? album.recordPictures.size()
                                                                  : album.cursor.pictures.size());
        }
    }
    for (AlbumWork& album : m_albums) {
        enterAlbum(album);
        if (m_settings.webReady()) {
            makeWebCopies();
            m_progressBefore += static_cast<int>(
                m_state.modifyRun ? m_recordPictures.size() : m_state.cursor.pictures.size());
        } else if (m_state.modifyRun) {
            putOriginalsInPlace({});
        }
        album.pictureCount = static_cast<int>(m_state.modifyRun ? m_recordPictures.size()
                                                                : m_state.cursor.pictures.size());
        leaveAlbum(album);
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

void GalleryRun::writeAlbumPages() {
    int total = 0;
    for (const AlbumWork& album : m_albums) {
        total += album.pictureCount;
    }
    m_host.pagesStarted(total);
    for (AlbumWork& album : m_albums) {
        if (album.shown) {
            writeAlbumPagesOf(album);
        }
    }
    // Web-ready pages are a step of their own after placing, counted at the end: a classic
    // run writes its pages as it places the pictures.
    if (m_settings.webReady()) {
        int pages = 0;
        for (const AlbumWork& album : m_albums) {
            pages += album.shown ? album.pagesWritten + 1 : 0;
        }
        m_host.pagesWritten(pages, pages);
        writeSitemap();
    }
}

void GalleryRun::writeAlbumPagesOf(AlbumWork& album) {
    enterAlbum(album);
    const bool modify = m_state.modifyRun;
    if (modify && !m_settings.webReady()) {
        placeClassicPageImages();
    }
    m_state.cursor.pictureNumber = 0;
    m_state.out.pageNumber = 0;
    m_state.out.pagesWritten = 0;
    bool hasPictures = album.pictureCount > 0;
    if (modify) {
        hasPictures = hasPictures && takeFirstRecordOrEnd();
    } else {
        m_state.cursor.nextPicture = 0;
        m_state.cursor.currentPicture.clear();
        m_step.advancePicture();
    }
    m_state.cursor.pictureNumber = 0;
    m_state.cursor.pictureCount = hasPictures ? m_state.cursor.nextNumber - 1 : 0;
    if (modify) {
        m_state.cursor.pictureCount = hasPictures ? album.pictureCount : 0;
    }

    AlbumNavigation navigation = albumNavigation(m_albums, album, m_settings.filePrefix(),
                                                 webTitleText(m_settings.pageTitle()));
    m_state.out.tocPageName = galleryFiles::tableOfContents(m_settings.filePrefix());
    m_state.out.toc.open(m_settings.webReady() ? std::string()
                                               : m_state.out.staging.stage(m_state.out.tocPageName),
                         m_settings.pageTitle(), m_settings.textColor());
    // A classic table of contents lists the albums below first, then links up.
    for (const AlbumLink& below : navigation.subAlbums) {
        m_state.out.toc.writeAlbumLine(below.href, below.titleHtml, m_settings.textColor());
    }
    if (navigation.crumbs.size() > 1) {
        const AlbumLink& up = navigation.crumbs[navigation.crumbs.size() - 2];
        m_state.out.toc.writeAlbumLine(up.href, "&uarr; " + up.titleHtml, m_settings.textColor());
    }
    if (!hasPictures && m_albums.size() > 1) {
        m_state.out.toc.writeEnd();
    } else if (writeGalleryPages()) {
        writeClosingSequence();
    }
    m_state.out.toc.close();
    m_state.out.page.close();
    m_picturesPlaced += m_state.cursor.pictureCount;
    m_state.placedBefore += m_state.cursor.pictureCount;
    if (m_settings.webReady()) {
        navigation.coverDisplay =
            currentAlbumCover(album.folder, modify ? m_recordPictures : m_state.cursor.pictures,
                              m_state.cursor.pictureSources, m_webCopies, navigation);
        readPictureDetails();
        m_state.out.pagesWritten =
            WebReadyOutput(m_settings, *m_theme, m_state.out, m_webCopies, navigation).write();
    }
    m_pagesWritten += m_state.out.pagesWritten;
    album.pagesWritten = m_state.out.pagesWritten;
    leaveAlbum(album);
}

void GalleryRun::enterAlbum(AlbumWork& album) {
    stopIfRequested(m_host);
    m_album = &album;
    const std::string& path = album.folder.galleryPath;
    if (m_albums.size() > 1) {
        m_host.albumStarted(album.folder.path);
    }
    m_state.out.albumPath = path;
    m_state.out.albumSourcePath = album.folder.path;
    m_state.out.albumFolder =
        path.empty() ? m_state.out.galleryFolder : joinPath(m_state.out.galleryFolder, path);
    m_state.out.staging.setAlbumFolder(path);
    m_settings.setSourceFolder(album.folder.path.empty()
                                   ? m_state.sourceFolder
                                   : joinPath(m_state.sourceFolder, album.folder.path));
    m_settings.setDestinationFolder(m_state.out.albumFolder);
    swapAlbumState(album);
}

// The album's part of the run's state, in and out alike.
void GalleryRun::swapAlbumState(AlbumWork& album) {
    std::swap(m_state.cursor, album.cursor);
    std::swap(m_recordPictures, album.recordPictures);
    std::swap(m_webCopies, album.webCopies);
    std::swap(m_publishedCopies, album.publishedCopies);
    std::swap(m_state.out.protectedNames, album.protectedNames);
    std::swap(m_state.out.linkedNames, album.linkedNames);
    std::swap(m_state.out.placed, album.placed);
}

void GalleryRun::leaveAlbum(AlbumWork& album) {
    swapAlbumState(album);
    m_album = nullptr;
    m_state.out.albumPath.clear();
    m_state.out.albumSourcePath.clear();
    m_state.out.albumFolder = m_state.out.galleryFolder;
    m_state.out.staging.setAlbumFolder("");
    m_settings.setSourceFolder(m_state.sourceFolder);
    m_settings.setDestinationFolder(m_state.out.galleryFolder);
}

// Web-ready pages draw their buttons and name the background once: a gallery laid out again
// in classic pages gets the button pictures and the background's second spelling back.
void GalleryRun::placeClassicPageImages() {
    const StagingArea& staging = m_state.out.staging;
    const auto missing = [&](const char* name) {
        struct stat status {};
        return ::lstat(staging.currentPath(name).c_str(), &status) != 0;
    };
    for (const char* name : galleryFiles::kNavigationImages) {
        if (missing(name)) {
            copyToNewFile(joinPath(m_appFolder, name), m_state.out.staging.stage(name),
                          LinkPolicy::followLinks());
        }
    }
    if (missing(galleryFiles::kPageBackground) && !missing(galleryFiles::kBackground)) {
        copyToNewFile(staging.currentPath(galleryFiles::kBackground),
                      m_state.out.staging.stage(galleryFiles::kPageBackground));
    }
}

} // namespace vistrel
