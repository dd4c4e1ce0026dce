// Collect: the albums of the source tree and their pictures, or the records of the project
// a modify run lays out again, grouped into their albums.

#include "collect/album_tree.h"
#include "collect/picture_collector.h"
#include "common/clip_kind.h"
#include "common/file_operations.h"
#include "common/gallery_files.h"
#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_error.h"
#include "common/run_host.h"
#include "common/run_stop.h"
#include "make/clip_processor.h"
#include "project/project_file_reader.h"
#include "run/gallery_run.h"

#include <algorithm>
#include <filesystem>

namespace vistrel {

namespace {

// An album's text is a title and a few lines; more is not read.
constexpr std::size_t kMaxAlbumTextBytes = 64 * 1024;

// What the gallery folder holds of an earlier run, as the collector asks for it in a folder
// that is both source and gallery.
EarlierGallery readEarlierGallery(const std::string& folder, const std::string& prefix) {
    EarlierGallery earlier;
    if (const auto published =
            PublishedManifest::read(joinPath(folder, galleryFiles::manifest(prefix)))) {
        earlier.published.emplace();
        for (const auto& [name, identity] : *published) {
            earlier.published->insert(name);
        }
    }
    const std::string project = joinPath(folder, galleryFiles::project(prefix));
    try {
        earlier.hasProject = fileExists(project);
        if (earlier.hasProject) {
            ProjectFileReader reader;
            reader.open(project, project);
            while (!reader.atEnd()) {
                earlier.projectPictures.insert(reader.readRecord().pictureName);
            }
        }
    } catch (const RunError&) {
        // A damaged project names no copy for certain; every listed file counts as the user's.
        earlier.projectPictures.clear();
    }
    return earlier;
}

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
            renamed.push_back(
                {album.folder.path, album.folder.galleryPath,
                 std::string(galleryFiles::ownNameKind(album.folder.name, m_prefix))});
        }
    }
    return renamed;
}

std::vector<std::string> GalleryRun::albumSkippedFolders() const {
    // A gallery written inside the tree of its pictures is no album of it, nor are its own
    // folders of copies when the two are one folder.
    std::vector<std::string> skipped;
    std::error_code error;
    const auto source = std::filesystem::weakly_canonical(m_sourceFolder, error);
    const auto gallery = std::filesystem::weakly_canonical(m_galleryFolder, error);
    if (error) {
        return skipped;
    }
    if (gallery != source && isWithin(gallery, source)) {
        skipped.push_back(gallery.string());
    }
    return skipped;
}

void GalleryRun::enterAlbum(const AlbumWork& album) {
    stopIfRequested(m_host);
    if (m_albums.size() > 1) {
        m_host.albumStarted(album.folder.path);
    }
    m_staging.setAlbumFolder(album.folder.galleryPath);
}

void GalleryRun::leaveAlbum() {
    m_staging.setAlbumFolder("");
}

void GalleryRun::collectAlbums() {
    std::vector<AlbumFolder> folders;
    if (m_request.albums) {
        AlbumListing listing = listAlbumFolders(m_sourceFolder, sourceWildcards(m_request),
                                                albumSkippedFolders(), m_prefix);
        folders = std::move(listing.albums);
        m_report.leftOut.insert(m_report.leftOut.end(),
                                std::make_move_iterator(listing.unreadable.begin()),
                                std::make_move_iterator(listing.unreadable.end()));
    } else {
        folders.emplace_back();
    }
    m_albums.clear();
    m_albums.reserve(folders.size());
    for (AlbumFolder& folder : folders) {
        m_albums.emplace_back().folder = std::move(folder);
    }
    // Progress counts the pictures of every album listed, so that it runs on across albums.
    m_progressBefore = 0;
    m_progressTotal = 0;
    if (m_albums.size() > 1) {
        for (const AlbumWork& album : m_albums) {
            m_progressTotal += album.folder.listedPictures;
        }
    }
    for (AlbumWork& album : m_albums) {
        if (!album.folder.galleryPath.empty()) {
            m_staging.stageFolder(album.folder.galleryPath);
        }
        enterAlbum(album);
        collectPictures(album);
        leaveAlbum();
        m_progressBefore += m_albums.size() > 1 ? album.folder.listedPictures : 0;
    }
}

void GalleryRun::collectPictures(AlbumWork& album) {
    // The collector is asked for the album's own folders.
    RunRequest request = m_request;
    request.sourceFolder =
        album.folder.path.empty() ? m_sourceFolder : joinPath(m_sourceFolder, album.folder.path);
    request.destinationFolder = album.folder.galleryPath.empty()
                                    ? m_galleryFolder
                                    : joinPath(m_galleryFolder, album.folder.galleryPath);
    request.background = m_background;
    PictureCollector collector(request, m_host, m_appFolder, m_staging);
    collector.setEarlierGallery([this, folder = request.destinationFolder] {
        return readEarlierGallery(folder, m_prefix);
    });
    collector.setMetadataReader([this]() -> MetadataReader& { return metadataReader(); });
    collector.setProgressSpan(m_progressBefore, m_progressTotal);
    if (!album.folder.galleryPath.empty()) {
        collector.setSharedFixedImage(
            [this](const std::string& name) { return m_staging.currentPathInGallery(name); });
    }
    collector.setClipRecordedAt([this](const std::string& path) {
        const auto info = clipProcessor().probe(path, m_request.maxPixels, nullptr);
        return info ? info->recordedAt : std::nullopt;
    });
    CollectionResult collection = collector.collectPictures();
    album.captions = std::move(collection.captions);
    m_report.metadataFallbacks += collection.metadataFallbacks;
    album.pictures = std::move(collection.copiedPictures);
    album.sources = std::move(collection.sourcePaths);
    album.protectedNames = std::move(collection.protectedNames);
    // Named from the top of the source tree, and published into the album's gallery folder.
    const std::string& source = album.folder.path;
    const std::string& gallery = album.folder.galleryPath;
    for (auto& [own, published] : collection.renamedPictures) {
        m_report.renamedPictures.emplace_back(source.empty() ? own : source + "/" + own,
                                              gallery.empty() ? published
                                                              : gallery + "/" + published);
    }
    for (LeftOutFile& file : collection.leftOut) {
        file.name = source.empty() ? file.name : source + "/" + file.name;
        m_report.leftOut.push_back(std::move(file));
    }
}

void GalleryRun::readProject() {
    // The run reads a copy of its own, so the user's project is only ever read.
    m_workingCopyPath = m_staging.scratch(kWorkingCopyName);
    copyToNewFile(m_selectedProjectPath, m_workingCopyPath);
    // Reading every record here checks the whole project before any output is written.
    std::vector<ProjectRecord> records;
    ProjectFileReader workingCopy;
    workingCopy.open(m_workingCopyPath, m_selectedProjectPath);
    records.reserve(workingCopy.recordsAtMost());
    while (!workingCopy.atEnd()) {
        records.push_back(workingCopy.readRecord());
    }
    workingCopy.close();
    if (records.empty()) {
        throw RunError("The project file \"" + m_selectedProjectPath +
                           "\" has no pictures. Choose the project of a gallery.",
                       m_selectedProjectPath, "has no pictures");
    }
    // The project's own values stand from here: its prefix, title, colour and background, and
    // the pictures' folder its last record names. The gallery is laid out where it now is.
    const ProjectRecord& last = records.back();
    m_prefix = last.prefix;
    m_title = last.title;
    m_background = last.backgroundName;
    m_textColor = last.textColor;
    m_sourceFolder = last.sourceFolder;
    m_report.settings.project =
        ProjectValuesAfterRun{last.sourceFolder, m_galleryFolder,     last.prefix,
                              last.title,        last.backgroundName, last.textColor};
    groupRecordsIntoAlbums(std::move(records));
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
            album.folder.name = albumSourceName(joinPath(m_sourceFolder, above.folder.path),
                                                album.folder.galleryName, m_prefix);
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
        m_albums.front().records = std::move(records);
        // Read one by one, the list grew past its size.
        m_albums.front().records.shrink_to_fit();
    } else {
        for (std::size_t i = 0; i < m_albums.size(); ++i) {
            m_albums[i].records.reserve(counts[i]);
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            m_albums[albumOf[i]].records.push_back(std::move(records[i]));
        }
    }
    records.clear();
    records.shrink_to_fit();
    // Titles come from the pictures' folder while it still has them.
    for (AlbumWork& album : m_albums) {
        if (album.folder.path.empty()) {
            continue;
        }
        m_staging.stageFolder(album.folder.galleryPath);
        const std::string text =
            joinPath(joinPath(m_sourceFolder, album.folder.path), kAlbumTextName);
        const FileRead read = readRegularFile(text, kMaxAlbumTextBytes, LinkPolicy::refuseLinks());
        if (read.bytes) {
            applyAlbumText(*read.bytes, album.folder);
        }
    }
}

} // namespace vistrel
