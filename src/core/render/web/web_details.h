#pragma once

#include "collect/picture_details.h"

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

struct WebTheme;
class WebWords;

// The lines' words in words' language, their date taken in its format.
DetailWords webDetailWords(const WebWords& words);

// How a picture was taken, on web-ready pages: a list under the caption on the picture's
// own page, and a Details toggle in the viewer that shows the same list (the theme's
// details.js). Nothing at all for a picture without details.

// The picture page's list from theme's details.html, values escaped, the words it names
// from words; empty without lines.
std::string webDetailsList(const WebTheme& theme, const std::vector<PictureDetail>& lines,
                           const WebWords* words = nullptr);

// The album list's member for one item, `,"details":[["Camera","..."],...]`, safe inside a
// script element; empty without lines, so that an album without details carries none.
std::string webDetailsJson(const std::vector<PictureDetail>& lines);
} // namespace vistrel
