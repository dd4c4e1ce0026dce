#pragma once

#include "collect/picture_details.h"
#include "common/choices.h"
#include "common/output_sink.h"
#include "plan/gallery_plan.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vistrel {

struct WebTheme;
class WebWords;

// What every web-ready page of a gallery shares.
struct WebGalleryLook {
    // Page text, as typed.
    std::string title;
    std::int32_t textColor = 0;
    std::string prefix;
    PageLayout layout = PageLayout::Two;
    double scale = 1.0;
    PictureGrid grid = PictureGrid::Rows;
    int displaySize = 1600;
    // The gallery's web address; empty: none.
    std::string baseUrl;
    // Whether pages show how each picture was taken.
    bool details = false;
    const WebTheme* theme = nullptr;
    // The words of the visitor's language.
    const WebWords* words = nullptr;
};

// How each picture was taken, by its name, for galleries that show it.
using PictureDetailsByName = std::map<std::string, std::vector<PictureDetail>>;

// The web-ready pages of one album (gallery pages, each picture's page, the viewer's list and
// the table of contents) into the sink under the album's folder; returns the number of
// gallery pages.
int renderWebAlbum(const AlbumPlan& album, const WebGalleryLook& look,
                   const PictureDetailsByName& details, OutputSink& sink);

} // namespace vistrel
