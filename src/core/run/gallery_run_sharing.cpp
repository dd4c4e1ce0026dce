// What a web-ready run shows of its pictures and of its pages beyond the pictures
// themselves: how each picture was taken, and the sitemap that lists every page.

#include "collect/picture_details.h"
#include "common/gallery_files.h"
#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_host.h"
#include "common/site_address.h"
#include "make/web_copies.h"
#include "render/web/web_sharing_tags.h"
#include "run/gallery_run.h"
#include "store/file_operations.h"

namespace vistrel {

namespace {

// Enough to find the mark at the head of a sitemap; a larger file is read no further.
constexpr std::size_t kSitemapHeadBytes = 4096;

// Whether the gallery may write its sitemap: there is none yet, or the one there is this
// program's. A sitemap of the site's own is never written over.
bool sitemapIsOurs(const std::string& path) {
    if (!fileExists(path)) {
        return true;
    }
    const FileRead read = readRegularFile(path, kSitemapHeadBytes, LinkPolicy::refuseLinks());
    return read.bytes && read.bytes->find(kSitemapMark) != std::string::npos;
}

} // namespace

void GalleryRun::readPictureDetails() {
    if (!m_settings.pictureDetails()) {
        return;
    }
    for (PlacedPicture& picture : m_state.out.placed) {
        const auto copies = m_webCopies.find(picture.name);
        // A clip's recording details are not read; a picture whose file is gone has none.
        if (copies == m_webCopies.end() || !copies->second.clipFile.empty() ||
            copies->second.originalPath.empty()) {
            continue;
        }
        picture.details = detailLines(metadataReader().readDetails(copies->second.originalPath));
    }
}

void GalleryRun::writeSitemap() {
    if (m_settings.baseUrl().empty()) {
        return;
    }
    const std::string path = joinPath(m_state.out.galleryFolder, galleryFiles::kSitemap);
    if (!sitemapIsOurs(path)) {
        m_host.showMessage("The gallery folder holds a sitemap.xml of its own, which was left as "
                           "it is; the gallery's pages are not listed in it.",
                           "Sitemap");
        return;
    }
    const std::string site = siteFolderAddress(m_settings.baseUrl());
    std::vector<std::string> addresses;
    const std::string prefix = m_settings.filePrefix();
    for (const AlbumWork& album : m_albums) {
        if (!album.shown) {
            continue;
        }
        const auto add = [&](const std::string& name) {
            addresses.push_back(siteFileAddress(site, inAlbum(album, name)));
        };
        add(galleryFiles::tableOfContents(prefix));
        for (int page = 1; page <= album.pagesWritten; ++page) {
            add(galleryFiles::page(prefix, page));
        }
        for (const PlacedPicture& picture : album.placed) {
            add(galleryFiles::picturePage(picture.name));
        }
    }
    writeNewFile(m_state.out.staging.stage(galleryFiles::kSitemap), webSitemap(addresses));
}

} // namespace vistrel
