// Writes a web-ready sample gallery for the page checks: one folder, the same fourteen
// pictures as albums of four sizes of thumbnail (the layouts 2, 6 and 12; page prefixes
// "two ", "six ", "twelve "), each album on one page with its own text colour and
// background, its pictures' own pages and its script. A fourth album ("thirty ") holds 30
// pictures and a long caption. The pictures' names are awkward on purpose (spaces, '#',
// '%', quotes, '&', non-ASCII).
//
// The image files are not written here: images.tsv lists each one to make, as
// "sample<TAB>turn<TAB>width<TAB>height<TAB>file" (width 0: the sample at its own size,
// turn 1: rotated to portrait), and make-site.sh makes them from the shipped samples.

#include "common/html_text.h"
#include "common/page_layout.h"
#include "render/web/web_page_writer.h"
#include "render/web/web_picture_page.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;
using namespace vistrel;

namespace {

// The shipped samples are all 640 x 480.
constexpr int kSampleWidth = 640;
constexpr int kSampleHeight = 480;

struct Picture {
    const char* name;
    const char* sample;
    bool portrait;
    const char* captionHtml; // nullptr: the name, escaped
};

const Picture kPictures[] = {
    {"Sunset over hills.jpg", "Sunset over hills.jpg", false, nullptr},
    {"Forest at dusk.jpg", "Forest at dusk.jpg", false, nullptr},
    {"caf\xC3\xA9 #2 (\xC3\xA9t\xC3\xA9).jpg", "Sea horizon.jpg", false, nullptr},
    {"100% natural.jpg", "mountain-lake.jpg", true, nullptr},
    {"it's \"quoted\".jpg", "nebula.jpg", false, nullptr},
    {"Sea horizon.jpg", "Sea horizon.jpg", false, nullptr},
    {"a&b<c>.jpg", "ripples.jpg", false, nullptr},
    {"Aurora_02.JPG", "Aurora_02.JPG", false, nullptr},
    {"nebula.jpg", "nebula.jpg", false, nullptr},
    {"ripples.jpg", "ripples.jpg", false, nullptr},
    {"mountain-lake.jpg", "mountain-lake.jpg", false, nullptr},
    {"bokeh lights+more.jpg", "bokeh-lights.jpg", false, nullptr},
    {"checker_floor.jpg", "checker_floor.jpg", false, nullptr},
    {"Desert dunes?.jpg", "Desert_dunes.jpg", false, "<em>Desert</em> dunes at noon"},
};

struct Layout {
    PageLayout layout;
    const char* prefix;
    const char* folder; // of its thumbnails
    std::int32_t textColor;
    const char* background;
    bool originals;
    std::size_t count; // pictures: the list above, then over again with "b ", "c " ahead
};

const Layout kLayouts[] = {
    {PageLayout::Two, "two ", "thumbs/2", 0x000000, "Image2.jpg", true, 14},
    {PageLayout::Six, "six ", "thumbs/6", 0x777777, "backgrounds/cloth 044.jpg", false, 14},
    {PageLayout::Twelve, "twelve ", "thumbs/12", 0x33A0F0, "backgrounds/marble #17.jpg", true, 14},
    // An album longer than a screen, with a long caption in it.
    {PageLayout::Twelve, "thirty ", "thumbs/30", 0x000000, "Image2.jpg", false, 30},
};

// One caption of the album of 30 runs on for lines: the grid clamps it, the viewer shows it.
constexpr std::size_t kLongCaptionIndex = 14;
constexpr const char* kLongCaption =
    "The long walk back along the harbour wall at dusk, past the fish market, the ferry "
    "landing and the old lighthouse, with the whole bay turning orange behind the boats";

std::string pictureName(std::size_t i) {
    const std::size_t listed = std::size(kPictures);
    const char* const rounds[] = {"", "b ", "c "};
    return rounds[i / listed] + std::string(kPictures[i % listed].name);
}

std::string stem(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        std::exit(1);
    }
}

class Manifest {
public:
    void add(const Picture& picture, int width, int height, const std::string& file) {
        m_text += std::string(picture.sample) + "\t" + (picture.portrait ? "1" : "0") + "\t" +
                  std::to_string(width) + "\t" + std::to_string(height) + "\t" + file + "\n";
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// The picture's own proportions inside the layout's box.
PictureBox fitted(const Picture& picture, PictureBox box) {
    const int width = picture.portrait ? kSampleHeight : kSampleWidth;
    const int height = picture.portrait ? kSampleWidth : kSampleHeight;
    const double scale =
        std::min(static_cast<double>(box.width) / width, static_cast<double>(box.height) / height);
    return {static_cast<std::int16_t>(std::lround(width * scale)),
            static_cast<std::int16_t>(std::lround(height * scale))};
}

// The look the pages are written in: a shipped theme and a grid, as the command line names them.
struct Look {
    std::string theme = "classic";
    PictureGrid grid = PictureGrid::Boxes;
};

void writeLayout(const fs::path& site, const Layout& layout, const Look& look, Manifest& manifest) {
    const PictureBox box = unscaledPictureBox(layout.layout);
    WebPageInfo info;
    info.titleHtml = "Summer &amp; <em>autumn</em> walks";
    info.textColor = layout.textColor;
    info.background = layout.background;
    info.prefix = layout.prefix;
    info.layout = layout.layout;
    info.albumScript = std::string(layout.prefix) + "album.js";
    static const WebTheme theme = loadWebTheme(look.theme, VISTREL_SOURCE_FOLDER "/appfiles");
    info.theme = &theme;
    static const WebWords words =
        WebWords::load("en", look.theme, VISTREL_SOURCE_FOLDER "/appfiles");
    info.words = &words;
    info.grid = look.grid;
    // As a run sets it: rows a little lower than the thumbnails were made.
    info.rowHeight = box.height * 3 / 5;

    std::vector<WebPicture> album;
    for (std::size_t i = 0; i < layout.count; ++i) {
        const Picture& source = kPictures[i % std::size(kPictures)];
        const std::string name = pictureName(i);
        const PictureBox size = fitted(source, box);
        WebPicture picture;
        picture.thumb = std::string(layout.folder) + "/" + name;
        picture.thumb2x = std::string(layout.folder) + "/2x/" + name;
        picture.thumbFileWidth = size.width;
        picture.thumb2xFileWidth = 2 * size.width;
        picture.width = size.width;
        picture.height = size.height;
        picture.display = "web/" + name;
        picture.original = layout.originals ? "originals/" + name : "";
        picture.captionHtml = source.captionHtml ? source.captionHtml : escapeHtmlText(stem(name));
        if (layout.count > std::size(kPictures) && i == kLongCaptionIndex) {
            picture.captionHtml = kLongCaption;
        }
        picture.altText = stem(name);
        // One caption links to another picture's display copy instead of its own.
        picture.link = i == 1 && layout.count == std::size(kPictures)
                           ? "web/" + std::string(kPictures[0].name)
                           : "";
        picture.page = std::string(layout.prefix) + name + ".htm";
        picture.name = name;
        picture.displayWidth = source.portrait ? kSampleHeight : kSampleWidth;
        picture.displayHeight = source.portrait ? kSampleWidth : kSampleHeight;
        manifest.add(source, size.width, size.height, picture.thumb);
        manifest.add(source, 2 * size.width, 2 * size.height, picture.thumb2x);
        album.push_back(picture);
    }
    writeFile(site / webAlbumPageFile(layout.prefix, 1), webAlbumPage(info, album, 0));
    for (std::size_t i = 0; i < album.size(); ++i) {
        writeFile(site / album[i].page, webPicturePage(info, album, i));
    }
    writeFile(site / info.albumScript, webAlbumScript(album));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: vistrel_web_sample_site OUTPUT_FOLDER [THEME [rows|boxes]]\n";
        return 2;
    }
    const fs::path site = argv[1];
    Look look;
    if (argc > 2) {
        look.theme = argv[2];
    }
    if (argc > 3) {
        look.grid = pictureGridFromText(argv[3]).value_or(PictureGrid::Boxes);
    }
    Manifest manifest;
    for (std::size_t i = 0; i < 30; ++i) {
        const Picture& picture = kPictures[i % std::size(kPictures)];
        manifest.add(picture, 0, 0, "web/" + pictureName(i));
        manifest.add(picture, 0, 0, "originals/" + pictureName(i));
    }
    for (const Layout& layout : kLayouts) {
        writeLayout(site, layout, look, manifest);
    }
    writeFile(site / "images.tsv", manifest.text());
    return 0;
}
