#pragma once

#include "collect/picture_details.h"
#include "common/page_layout.h"
#include "plan/album_links.h"
#include "render/web/web_image_sources.h"
#include "render/web/web_sharing_tags.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

struct WebTheme;
class WebWords;

// The web-ready pages: HTML5 gallery pages and table of contents that reflow from a phone
// to a desktop screen, beside the classic pages. Every file name below is relative to the
// page's folder, raw bytes with '/' between folders; the writer percent-encodes each
// folder and name.

// One picture on a gallery page.
struct WebPicture {
    std::string thumb;   // shown on the page
    std::string thumb2x; // the same at twice the size for dense screens; empty: none
    int width = 0;       // the picture's fitted size on the page, in CSS pixels
    int height = 0;
    std::string display;     // the display copy a click opens
    std::string original;    // the original's file; empty when originals are not published
    std::string captionHtml; // page text, written as given
    std::string altText;     // plain text, escaped by the writer
    std::string link;        // what the caption links to; empty: the picture's own page
    std::string page;        // the picture's own page; empty: the thumbnail opens the display copy
    std::string name;        // what the viewer's address calls it: its file name in the album
    int displayWidth = 0;    // the display copy's size; 0: unknown
    int displayHeight = 0;
    // The thumbnails' own widths in pixels, by which a browser chooses one; 0: unknown.
    int thumbFileWidth = 0;
    int thumb2xFileWidth = 0;
    // The display copy's narrower copies, for smaller screens.
    std::vector<WebImageSource> narrowerDisplays;
    // A video clip: its web copy, which the viewer plays with the display copy as poster,
    // and its length in seconds. Empty for a picture.
    std::string clip;
    double clipSeconds = 0;
    // How it was taken; empty unless the gallery shows details and the picture has some.
    std::vector<PictureDetail> details{};
};

// A clip's length as its thumbnail shows it: "0:07", "12:30", "1:02:03".
std::string clipLengthText(double seconds);

struct WebPageInfo {
    std::string titleHtml;      // the gallery title as typed; a little HTML works
    std::int32_t textColor = 0; // red in bits 0-7, green 8-15, blue 16-23
    std::string background;     // the background image's file; empty: none
    int pageNumber = 1;         // the album page shown, or the one that shows the picture
    int pageCount = 1;          // the album's pages; more than one only for a long album
    std::string prefix;
    PageLayout layout = PageLayout::Two;
    // Where the page's album is and what it holds; empty without albums.
    AlbumNavigation albums;
    // The album's list of pictures the viewer walks (webAlbumScript); empty: no viewer.
    std::string albumScript;
    // The look: the page template, style sheet and scripts. Every page needs one.
    const WebTheme* theme = nullptr;
    // How gallery pages and the table of contents lay out their pictures.
    PictureGrid grid = PictureGrid::Rows;
    // The page's own address and picture for sharing; no site address: no sharing tags.
    WebSharing sharing{};
    // Whether the gallery shows how its pictures were taken (the list's style and script).
    bool details = false;
    // The height of a row of thumbnails on a wide screen, in CSS pixels.
    int rowHeight = 0;
    // The words of the visitor's language. Every page needs them.
    const WebWords* words = nullptr;
};

// The generator line in every web-ready page's head: a later run knows the page as its own by it.
inline constexpr char kWebPageGeneratorLine[] =
    "<meta name=\"generator\" content=\"Vistrel web-ready gallery\">";

// prefix + number + ".htm", raw; 0 is the table of contents.
std::string webPageFileName(std::string_view prefix, int pageNumber);

// The title as plain page text: tags dropped, white space collapsed, character references
// kept and everything else escaped; words' "untitled" ("Picture gallery" without words) when
// nothing is left.
std::string webTitleText(std::string_view titleHtml, const WebWords* words = nullptr);

// A picture's own name made readable, for a picture that has no caption: its extension
// dropped, '_' and '-' as spaces, the first letter a capital ("harbour_at-dusk.jpg" gives
// "Harbour at dusk"); empty when nothing is left.
std::string readablePictureName(std::string_view fileName);

// The file of an album's page pageNumber (1, 2, ...): the first keeps the name of the
// gallery's entry page (PREFIX0.htm), the next ones follow on from it.
std::string webAlbumPageFile(std::string_view prefix, int pageNumber);

// An album's page: the cards of the albums below it (on its first page), then all of its
// pictures and clips as thumbnails, in justified rows or boxes; pictures holds those of
// page info.pageNumber, the first of them the album's item firstIndex. Each thumbnail opens
// the picture's own page, or the viewer in place where scripts run.
std::string webAlbumPage(const WebPageInfo& info, const std::vector<WebPicture>& pictures,
                         std::size_t firstIndex);

} // namespace vistrel
