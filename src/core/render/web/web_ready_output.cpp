/*
 * Turns one album's plan into its web-ready files, all written through the sink under the album's
 * folder: each album page, one page per picture, then the viewer's script. Every decided picture
 * first becomes a WebPicture fitted to the layout's thumbnail box, so the whole list exists before
 * any page is written; album pages take slices of it and picture pages need their neighbours. One
 * WebPageInfo serves every write, its page number and sharing fields reset before each, and the
 * number of album pages is returned.
 */
#include "render/web/web_ready_output.h"

#include "common/gallery_files.h"
#include "common/html_text.h"
#include "common/page_layout.h"
#include "common/site_address.h"
#include "render/web/web_page_writer.h"
#include "render/web/web_picture_page.h"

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
    // The smaller scale keeps the proportions: 4000x3000 in a 200x200 box gives min(0.05, 0.0667)
    // = 0.05, so 200x150; the max with 1 keeps a thin picture from rounding to 0.
    const double factor =
        std::min(static_cast<double>(box.width) / width, static_cast<double>(box.height) / height);
    return {std::max(1, static_cast<int>(std::lround(width * factor))),
            std::max(1, static_cast<int>(std::lround(height * factor)))};
}

WebPicture webPicture(const DecidedPicture& picture, const WebCopySet& copies, PictureBox box,
                      const PictureDetailsByName& details) {
    const PictureOutcome& outcome = copies.outcome;
    WebPicture web;
    web.thumb = outcome.thumbFile;
    web.thumb2x = outcome.thumb2xFile;
    web.display = outcome.displayFile;
    std::tie(web.width, web.height) = fittedSize(outcome.width, outcome.height, box);
    if (copies.originalPublished) {
        web.original = picture.name;
    }
    // A picture without a caption of its own is known by its own name made readable, never
    // by the name a gallery gave its copy.
    if (picture.caption == picture.name) {
        const std::string& own = picture.source.empty() ? picture.name : picture.source;
        // With no '/' rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
        web.altText = readablePictureName(own.substr(own.rfind('/') + 1));
        web.captionHtml = escapeHtmlText(web.altText);
    } else {
        web.captionHtml = picture.pageCaption();
        web.altText = picture.plainCaption();
    }
    web.link = picture.otherLink();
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
    // A picture absent from details keeps an empty list.
    if (const auto found = details.find(picture.name); found != details.end()) {
        web.details = found->second;
    }
    return web;
}

} // namespace

int renderWebAlbum(const AlbumPlan& album, const WebGalleryLook& look,
                   const PictureDetailsByName& details, OutputSink& sink) {
    const PictureBox box = thumbnailBox(look.layout, look.scale, look.grid, look.displaySize);
    const std::string& folder = album.folder.galleryPath;
    const auto inFolder = [&folder](const std::string& name) {
        return folder.empty() ? name : folder + "/" + name;
    };

    std::vector<WebPicture> pictures;
    for (const DecidedPicture& picture : album.pictures) {
        // Every decided picture has copies: the run left out those it could not make.
        pictures.push_back(webPicture(picture, album.copies->at(picture.name), box, details));
    }

    const int pageCount = static_cast<int>(album.web.pages.size());
    WebPageInfo info{look.title,  look.textColor,   galleryFiles::kBackground,
                     0,           pageCount,        look.prefix,
                     look.layout, album.navigation, galleryFiles::albumScript(look.prefix),
                     look.theme,  look.grid,        {},
                     look.details};
    // Rows are as high as the thumbnails were made, less a margin, so that a row stretched
    // to the page's width still draws them no wider than their files.
    info.rowHeight = std::max(1, box.height * 3 / 5);
    info.words = look.words;
    if (!look.baseUrl.empty()) {
        info.sharing = {siteFolderAddress(look.baseUrl), folder, "", album.navigation.coverDisplay};
    }
    for (const WebPage& page : album.web.pages) {
        // page.first is also the album-wide number of the slice's first item, so the numbers the
        // thumbnails carry match the script's entries.
        const auto first = pictures.begin() + page.first;
        info.pageNumber = page.number;
        info.sharing.pageName = webAlbumPageFile(info.prefix, page.number);
        info.sharing.image = album.navigation.coverDisplay;
        sink.write(inFolder(info.sharing.pageName),
                   webAlbumPage(info, std::vector<WebPicture>(first, first + page.count),
                                static_cast<std::size_t>(page.first)));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // pageOf counts pages from 0, while album page files are numbered from 1.
        info.pageNumber = album.web.pageOf[i] + 1;
        info.sharing.pageName = pictures[i].page;
        info.sharing.image = pictures[i].display;
        sink.write(inFolder(pictures[i].page), webPicturePage(info, pictures, i));
    }
    // No words are passed, so an item without alt text gets the fallback webAltText makes without
    // words.
    sink.write(inFolder(info.albumScript), webAlbumScript(pictures));
    return pageCount;
}

} // namespace vistrel
