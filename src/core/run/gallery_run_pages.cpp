// Decide, plan and render: each picture decided with the host, the pages of every album laid
// out from the decided pictures, and the pages, project file and sitemap made from that plan.

#include "collect/picture_collector.h"
#include "common/file_operations.h"
#include "common/gallery_files.h"
#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_host.h"
#include "common/site_address.h"
#include "plan/album_navigation.h"
#include "plan/picture_decider.h"
#include "project/gallery_options.h"
#include "project/project_file_writer.h"
#include "render/classic/classic_album.h"
#include "render/web/web_page_writer.h"
#include "render/web/web_ready_output.h"
#include "render/web/web_sharing_tags.h"
#include "run/gallery_run.h"
#include "run/staging_sink.h"

#include <filesystem>
#include <sys/stat.h>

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

Answer answerOf(bool modifyRun, bool yes) {
    return !modifyRun ? Answer::None : yes ? Answer::Yes : Answer::No;
}

} // namespace

void GalleryRun::decidePictures() {
    int total = 0;
    for (const AlbumWork& album : m_albums) {
        total += album.pictureCount;
    }
    m_host.pagesStarted(total);
    DecisionRequest request;
    request.modifyRun = m_modifyRun;
    request.captionSource = m_request.captionSource;
    request.manualCaptions = choiceNumber(m_request.manualCaptions);
    request.captionLinks = choiceNumber(m_request.captionLinks);
    request.linkPickerWanted = m_request.linkPickerWanted;
    request.reuseCaptions = answerOf(m_modifyRun, m_reuseCaptions);
    request.reuseLinks = answerOf(m_modifyRun, m_reuseLinks);
    request.values = {m_sourceFolder,
                      m_galleryFolder,
                      request.manualCaptions,
                      request.captionLinks,
                      pageLayoutText(m_request.picturesPerPage.value_or(PageLayout::Two)),
                      m_prefix,
                      m_title,
                      extractFileName(m_background),
                      m_textColor};
    request.projectPath = m_selectedProjectPath;
    request.picturePath = [this](const std::string& name) { return m_staging.currentPath(name); };
    PictureDecider decider(std::move(request), m_host);

    m_plan.albums.clear();
    m_plan.albums.reserve(m_albums.size());
    int placedBefore = 0;
    for (const AlbumWork& album : m_albums) {
        AlbumPlan& plan = m_plan.albums.emplace_back();
        plan.folder = album.folder;
        plan.copies = &album.webCopies;
        plan.shown = album.shown;
        plan.valuesBefore = decider.values();
        if (!album.shown) {
            continue;
        }
        enterAlbum(album);
        AlbumPictures pictures;
        pictures.galleryPath = album.folder.galleryPath;
        pictures.galleryFolder = album.folder.galleryPath.empty()
                                     ? m_galleryFolder
                                     : joinPath(m_galleryFolder, album.folder.galleryPath);
        pictures.sourcePath = album.folder.path;
        pictures.names = album.pictures;
        pictures.sources = album.sources;
        pictures.ownCaptions = album.captions;
        pictures.records = album.records;
        pictures.protectedNames = &album.protectedNames;
        plan.pictures = decider.decideAlbum(pictures, placedBefore);
        leaveAlbum();
        placedBefore += static_cast<int>(plan.pictures.size());
    }
    m_report.pictures = placedBefore;
    // What the pictures decided of the choices, the window shows after the run.
    m_report.settings.manualCaptions = choiceFromNumber(decider.manualCaptions());
    m_report.settings.captionLinks = choiceFromNumber(decider.captionLinks());
    m_report.settings.linkPickerWanted = decider.linkPickerWanted();
}

void GalleryRun::planPages() {
    const PageLayout layout = m_request.picturesPerPage.value_or(PageLayout::Two);
    const std::string topTitle = webTitleText(m_title, m_words ? &*m_words : nullptr);
    for (std::size_t i = 0; i < m_albums.size(); ++i) {
        const AlbumWork& album = m_albums[i];
        AlbumPlan& plan = m_plan.albums[i];
        if (!plan.shown) {
            continue;
        }
        const int count = static_cast<int>(plan.pictures.size());
        plan.navigation = albumNavigation(m_albums, album, m_prefix, topTitle);
        if (!m_request.webReady) {
            plan.classic = planClassicPages(count, layout, m_modifyRun, m_albums.size() > 1);
            continue;
        }
        plan.web = planWebPages(count);
        plan.navigation.coverDisplay = currentAlbumCover(album.folder, album.names(), album.sources,
                                                         album.webCopies, plan.navigation);
    }
}

void GalleryRun::renderPages() {
    StagingSink sink(m_staging);
    const std::string& prefix = m_prefix;
    int pages = 0;
    for (std::size_t i = 0; i < m_albums.size(); ++i) {
        AlbumWork& album = m_albums[i];
        const AlbumPlan& plan = m_plan.albums[i];
        if (!plan.shown) {
            continue;
        }
        if (!m_request.webReady) {
            renderClassicAlbum(album, plan);
            continue;
        }
        readPictureDetails(album);
        const WebGalleryLook look{m_title,
                                  m_textColor,
                                  prefix,
                                  m_request.picturesPerPage.value_or(PageLayout::Two),
                                  m_request.scale.value_or(1.0),
                                  m_request.pictureGrid,
                                  m_request.displaySize,
                                  m_request.baseUrl,
                                  m_request.pictureDetails,
                                  &*m_theme,
                                  &*m_words};
        const int written = renderWebAlbum(plan, look, album.details, sink);
        m_report.pages += written;
        pages += written;
    }
    if (m_request.webReady) {
        m_tocPageName = webAlbumPageFile(prefix, 1);
        // Web-ready pages are a step of their own after placing, counted at the end.
        m_host.pagesWritten(pages, pages);
        writeSitemap();
    }
    renderProjectFile(m_plan, sink, galleryFiles::project(prefix));
}

void GalleryRun::renderClassicAlbum(const AlbumWork& work, const AlbumPlan& album) {
    m_staging.setAlbumFolder(work.folder.galleryPath);
    if (m_modifyRun) {
        placeClassicPageImages();
    }
    // A new run publishes the files the captions link to beside the pages; never what a link
    // in a picked file's place points at outside its own folder.
    for (const DecidedPicture& picture : album.pictures) {
        if (!picture.linkedFileSource.empty()) {
            copyToNewFile(picture.linkedFileSource, m_staging.stage(picture.captionLinkName),
                          LinkPolicy::linksWithin(
                              std::filesystem::path(picture.linkedFileSource).parent_path()));
        }
    }
    const PictureBox box = *scaledPictureBox(m_request.picturesPerPage.value_or(PageLayout::Two),
                                             m_request.scale.value_or(1.0));
    const ClassicAlbum pages{
        &album.pictures,         &album.classic, &album.navigation, album.folder.galleryPath, box,
        album.valuesBefore.get()};
    // A run into an empty gallery lists the names it is about to make in one write.
    if (m_staging.isDirect()) {
        m_staging.expectNames(classicAlbumFiles(pages));
    }
    m_staging.setAlbumFolder("");
    StagingSink sink(m_staging);
    vistrel::renderClassicAlbum(pages, sink);
    m_report.pages += static_cast<int>(album.classic.pages.size());
    if (album.folder.galleryPath.empty()) {
        m_tocPageName = classicAlbumFiles(pages).back();
    }
}

// Web-ready pages draw their buttons and name the background once: a gallery laid out again
// in classic pages gets the button pictures and the background's second spelling back.
void GalleryRun::placeClassicPageImages() {
    const auto missing = [&](const char* name) {
        struct stat status {};
        return ::lstat(m_staging.currentPath(name).c_str(), &status) != 0;
    };
    for (const char* name : galleryFiles::kNavigationImages) {
        if (missing(name)) {
            copyToNewFile(joinPath(m_appFolder, name), m_staging.stage(name),
                          LinkPolicy::followLinks());
        }
    }
    if (missing(galleryFiles::kPageBackground) && !missing(galleryFiles::kBackground)) {
        copyToNewFile(m_staging.currentPath(galleryFiles::kBackground),
                      m_staging.stage(galleryFiles::kPageBackground));
    }
}

void GalleryRun::writeSitemap() {
    if (m_request.baseUrl.empty()) {
        return;
    }
    const std::string path = joinPath(m_galleryFolder, galleryFiles::kSitemap);
    if (!sitemapIsOurs(path)) {
        m_host.showMessage("The gallery folder holds a sitemap.xml of its own, which was left as "
                           "it is; the gallery's pages are not listed in it.",
                           "Sitemap");
        return;
    }
    const std::string site = siteFolderAddress(m_request.baseUrl);
    std::vector<std::string> addresses;
    const std::string prefix = m_prefix;
    for (const AlbumPlan& album : m_plan.albums) {
        if (!album.shown) {
            continue;
        }
        const auto add = [&](const std::string& name) {
            addresses.push_back(siteFileAddress(site, inAlbum(album.folder, name)));
        };
        for (const WebPage& page : album.web.pages) {
            add(webAlbumPageFile(prefix, page.number));
        }
        for (const DecidedPicture& picture : album.pictures) {
            add(galleryFiles::picturePage(picture.name));
        }
    }
    writeNewFile(m_staging.stage(galleryFiles::kSitemap), webSitemap(addresses));
}

void GalleryRun::writeGalleryOptions() {
    // A gallery of the defaults needs no options file; one left by an earlier run is
    // brought up to date so that regenerating keeps what this run chose.
    const std::string name = galleryFiles::options(m_prefix);
    const GalleryOptions options = galleryOptionsOf(m_request);
    if (!differsFromClassic(options) && !fileExists(joinPath(m_galleryFolder, name))) {
        return;
    }
    writeNewFile(m_staging.stage(name), formatGalleryOptions(options));
}

} // namespace vistrel
