/*
 * Builds the links an album's pages show: breadcrumbs up the album tree, and one link for each
 * shown sub-album with its picture count and cover thumbnails from the web copies. albumNavigation
 * follows parent indices upward for the crumbs and child indices downward for the sub-albums.
 * currentAlbumCover picks the display copy for the album itself, falling back to the sub-album
 * covers that the navigation already found. A negative parent marks the top album.
 */
#include "plan/album_navigation.h"

#include "common/gallery_files.h"
#include "common/html_text.h"
#include "common/path_helpers.h"

namespace vistrel {

namespace {

// Does no bounds check: the index must lie inside albums.
const AlbumWork& albumAt(const std::vector<AlbumWork>& albums, int index) {
    return albums[static_cast<std::size_t>(index)];
}

// An album.txt title comes first. Otherwise the top album (empty path) takes the given title,
// which is already escaped, and any other album takes its escaped folder name.
std::string titleHtmlOf(const AlbumWork& album, const std::string& topTitleHtml) {
    if (!album.folder.title.empty()) {
        return escapeHtmlText(album.folder.title);
    }
    return album.folder.path.empty() ? topTitleHtml : escapeHtmlText(album.folder.name);
}

// Sums over the whole subtree. For example, an album with 3 pictures whose two children hold 2 and
// 0 gives 5.
int picturesBelow(const std::vector<AlbumWork>& albums, const AlbumWork& album) {
    int count = album.pictureCount;
    for (int child : album.folder.children) {
        count += picturesBelow(albums, albumAt(albums, child));
    }
    return count;
}

// The picture that stands for the album: the one its album.txt names, else its first;
// empty without pictures.
std::string coverName(const AlbumFolder& folder, const std::vector<std::string>& names,
                      const std::vector<std::string>& sources) {
    // A cover named in album.txt matches either the gallery name or the source file name at the
    // same index. An unmatched or empty cover name falls back to the first picture.
    for (std::size_t i = 0; i < names.size() && !folder.cover.empty(); ++i) {
        if (names[i] == folder.cover ||
            (i < sources.size() && extractFileName(sources[i]) == folder.cover)) {
            return names[i];
        }
    }
    return names.empty() ? std::string() : names.front();
}

// The album's cover, else the cover of its first album with pictures. path leads from the
// linking page's folder to the album's.
void findCover(const std::vector<AlbumWork>& albums, const AlbumWork& album,
               const std::string& path, AlbumLink& link) {
    const std::string cover = coverName(album.folder, album.names(), album.sources);
    if (!cover.empty()) {
        const auto copies = album.webCopies.find(cover);
        // A cover without web copies leaves the link without thumbnails, and the search does not
        // go on to the sub-albums.
        if (copies == album.webCopies.end()) {
            return;
        }
        const PictureOutcome& outcome = copies->second.outcome;
        link.coverThumb = path + "/" + outcome.thumbFile;
        link.coverThumb2x = outcome.thumb2xFile.empty() ? "" : path + "/" + outcome.thumb2xFile;
        link.coverWidth = outcome.thumbWidth;
        link.coverHeight = outcome.thumbHeight;
        link.coverDisplay = path + "/" + outcome.displayFile;
        link.coverThumb2xWidth = outcome.thumb2xWidth;
        return;
    }
    // Only the first shown child is tried, and the path grows by its galleryName at each level.
    for (int child : album.folder.children) {
        const AlbumWork& below = albumAt(albums, child);
        if (below.shown) {
            findCover(albums, below, path + "/" + below.folder.galleryName, link);
            return;
        }
    }
}

} // namespace

AlbumNavigation albumNavigation(const std::vector<AlbumWork>& albums, const AlbumWork& album,
                                const std::string& prefix, const std::string& topTitleHtml) {
    AlbumNavigation navigation;
    navigation.description = album.folder.description;
    const std::string toc = galleryFiles::tableOfContents(prefix);
    // A single album is a gallery without albums, which gets no crumbs.
    const bool hasAlbums = albums.size() > 1;
    if (hasAlbums) {
        std::string up;
        // Walks from the album up to the top, inserting each crumb at the front so the list reads
        // top-down; each step up adds one "../". For an album two levels deep, this gives the top
        // with ../../toc, the parent with ../toc and the album itself with an empty href.
        for (const AlbumWork* at = &album;; at = &albumAt(albums, at->folder.parent)) {
            AlbumLink crumb;
            crumb.titleHtml = titleHtmlOf(*at, topTitleHtml);
            crumb.href = at == &album ? std::string() : up + toc;
            navigation.crumbs.insert(navigation.crumbs.begin(), std::move(crumb));
            if (at->folder.parent < 0) {
                break;
            }
            up += "../";
        }
    }
    for (int child : album.folder.children) {
        const AlbumWork& below = albumAt(albums, child);
        // Albums with no picture anywhere below them get no link.
        if (!below.shown) {
            continue;
        }
        AlbumLink link;
        link.titleHtml = titleHtmlOf(below, topTitleHtml);
        link.href = below.folder.galleryName + "/" + toc;
        link.pictureCount = picturesBelow(albums, below);
        findCover(albums, below, below.folder.galleryName, link);
        navigation.subAlbums.push_back(std::move(link));
    }
    return navigation;
}

std::string currentAlbumCover(const AlbumFolder& folder, const std::vector<std::string>& names,
                              const std::vector<std::string>& sources,
                              const std::map<std::string, WebCopySet>& copies,
                              const AlbumNavigation& navigation) {
    const std::string cover = coverName(folder, names, sources);
    // The album's own cover comes first; an empty name is never taken as a match.
    if (const auto found = copies.find(cover); !cover.empty() && found != copies.end()) {
        return found->second.outcome.displayFile;
    }
    // Otherwise the first sub-album whose cover has a display copy is used, in the order
    // albumNavigation listed them.
    for (const AlbumLink& below : navigation.subAlbums) {
        if (!below.coverDisplay.empty()) {
            return below.coverDisplay;
        }
    }
    return {};
}

} // namespace vistrel
