#pragma once

#include "collect/album_tree.h"
#include "make/web_copies.h"
#include "plan/album_links.h"
#include "plan/classic_pages.h"
#include "plan/decided_picture.h"
#include "plan/web_pages.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vistrel {

// One album of the gallery as its pages show it.
struct AlbumPlan {
    AlbumFolder folder;
    std::vector<DecidedPicture> pictures;
    // Web-ready galleries: each picture's copies, by its name.
    const std::map<std::string, WebCopySet>* copies = nullptr;
    AlbumNavigation navigation;
    // The pages of a classic gallery, or those of a web-ready one.
    ClassicPages classic;
    WebPages web;
    // The values in effect before the album's first picture.
    std::shared_ptr<const PictureValues> valuesBefore;
    // Whether it gets pages: it or an album below it has pictures.
    bool shown = false;
};

// Every album of the gallery, the top one first, each before the albums below it.
struct GalleryPlan {
    std::vector<AlbumPlan> albums;
};

} // namespace vistrel
