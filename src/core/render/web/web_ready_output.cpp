#include "render/web/web_ready_output.h"

#include "common/gallery_files.h"
#include "common/site_address.h"
#include "make/web_copies.h"
#include "render/page_layout.h"
#include "render/web/web_page_writer.h"
#include "render/web/web_picture_page.h"
#include "run/generation_settings.h"
#include "run/run_state.h"
#include "store/file_operations.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vistrel {

namespace {

// The picture's own proportions filling the box as far as they allow, at least a pixel.
std::pair<int, int> fittedSize(int width, int height, PictureBox box) {
    if (width <= 0 || height <= 0) {
        return {box.width, box.height};
    }
    const double factor =
        std::min(static_cast<double>(box.width) / width, static_cast<double>(box.height) / height);
    return {std::max(1, static_cast<int>(std::lround(width * factor))),
            std::max(1, static_cast<int>(std::lround(height * factor)))};
}

} // namespace

WebReadyOutput::WebReadyOutput(const GenerationSettings& settings, const WebTheme& theme,
                               RunOutputs& outputs, const std::map<std::string, WebCopySet>& copies,
                               AlbumNavigation albums)
    : m_settings(settings), m_theme(theme), m_outputs(outputs), m_copies(copies),
      m_albums(std::move(albums)) {}

int WebReadyOutput::write() {
    const PageLayout layout = m_settings.picturesPerPage().value_or(PageLayout::Two);
    const PictureBox box = thumbnailBox(layout, m_settings.scale().value_or(1.0),
                                        m_settings.pictureGrid(), m_settings.displaySize());
    StagingArea& staging = m_outputs.staging;

    std::vector<WebPicture> pictures;
    std::vector<WebTocEntry> entries;
    const int perPage = static_cast<int>(layout);
    for (std::size_t i = 0; i < m_outputs.placed.size(); ++i) {
        const PlacedPicture& picture = m_outputs.placed[i];
        // Every placed picture has copies: the run left out those it could not make.
        const WebCopySet& copies = m_copies.at(picture.name);
        const PictureOutcome& outcome = copies.outcome;
        WebPicture web;
        web.thumb = outcome.thumbFile;
        web.thumb2x = outcome.thumb2xFile;
        web.display = outcome.displayFile;
        std::tie(web.width, web.height) = fittedSize(outcome.width, outcome.height, box);
        if (copies.originalPublished) {
            web.original = picture.name;
        }
        web.captionHtml = picture.captionHtml;
        web.altText = picture.captionText;
        web.link = picture.link;
        web.page = galleryFiles::picturePage(picture.name);
        web.name = picture.name;
        web.displayWidth = outcome.displayWidth;
        web.displayHeight = outcome.displayHeight;
        web.thumbFileWidth = outcome.thumbWidth;
        web.thumb2xFileWidth = outcome.thumb2xWidth;
        for (const SizedCopy& copy : outcome.narrowerDisplays) {
            web.narrowerDisplays.push_back({copy.file, copy.width});
        }
        web.clip = copies.clipFile;
        web.clipSeconds = copies.clipSeconds;
        web.details = picture.details;
        entries.push_back({web.thumb, web.thumb2x, web.width, web.height, web.captionHtml,
                           web.altText, static_cast<int>(i) / perPage + 1, !web.clip.empty(),
                           web.clipSeconds, web.thumbFileWidth, web.thumb2xFileWidth});
        pictures.push_back(std::move(web));
    }

    const int pageCount = (static_cast<int>(pictures.size()) + perPage - 1) / perPage;
    WebPageInfo info{m_settings.pageTitle(),
                     m_settings.textColor(),
                     galleryFiles::kBackground,
                     0,
                     pageCount,
                     m_settings.filePrefix(),
                     layout,
                     m_albums,
                     galleryFiles::albumScript(m_settings.filePrefix()),
                     &m_theme,
                     m_settings.pictureGrid(),
                     {},
                     m_settings.pictureDetails()};
    if (!m_settings.baseUrl().empty()) {
        info.sharing = {siteFolderAddress(m_settings.baseUrl()), m_outputs.albumPath, "",
                        m_albums.coverDisplay};
    }
    const std::string albumCover = m_albums.coverDisplay;
    for (int page = 1; page <= pageCount; ++page) {
        const auto first = pictures.begin() + (page - 1) * perPage;
        const auto last =
            pictures.begin() +
            std::min<std::ptrdiff_t>(page * perPage, static_cast<std::ptrdiff_t>(pictures.size()));
        info.pageNumber = page;
        info.sharing.pageName = webPageFileName(info.prefix, page);
        writeNewFile(staging.stage(webPageFileName(info.prefix, page)),
                     webGalleryPage(info, std::vector<WebPicture>(first, last)));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        info.sharing.pageName = pictures[i].page;
        info.sharing.image = pictures[i].display;
        writeNewFile(staging.stage(pictures[i].page), webPicturePage(info, pictures, i));
    }
    writeNewFile(staging.stage(info.albumScript), webAlbumScript(pictures));
    info.pageNumber = 0;
    info.sharing.pageName = webPageFileName(info.prefix, 0);
    info.sharing.image = albumCover;
    writeNewFile(staging.stage(webPageFileName(info.prefix, 0)), webTocPage(info, entries));
    return pageCount;
}

} // namespace vistrel
