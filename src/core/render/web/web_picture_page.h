#pragma once

#include "render/web/web_page_writer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vistrel {

// The page of the album's picture number `index`: its display copy and whole caption, a
// download link, and links to the pictures before and after it and to the gallery page that
// shows it. It needs no script, so a picture can be bookmarked, shared and seen anywhere.
// info.pageNumber is not used: the page follows from the layout.
std::string webPicturePage(const WebPageInfo& info, const std::vector<WebPicture>& album,
                           std::size_t index);

// The album's list for the viewer: a script that sets window.vistrelAlbum to one entry per
// item, each with its kind, name, page, display copy and size, original, caption and alt
// text as plain text (an alt text of last resort in words' language). Links are encoded as
// in the pages.
std::string webAlbumScript(const std::vector<WebPicture>& album, const WebWords* words = nullptr);

// A string as a JSON string literal, quotes included, that is also safe inside a script
// element: control characters, '<' and '>' written as \u escapes, bytes that are not UTF-8
// as U+FFFD.
std::string jsonString(std::string_view text);

} // namespace vistrel
