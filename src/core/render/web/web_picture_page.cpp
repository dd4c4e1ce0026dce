/*
 * Turns an album's items into the two forms the web-ready gallery serves: a script-free page for
 * each picture, and a script that sets window.vistrelAlbum to a JSON array for the viewer.
 * jsonString underlies the script: it copies valid UTF-8 through, checked by utf8Length, and
 * escapes the rest. webAlbumScript writes the items in album order, so an entry's position matches
 * the numbers the album pages give, and webPicturePage links each picture to its neighbours in the
 * same list and to its album page.
 */
#include "render/web/web_picture_page.h"

#include "common/html_text.h"
#include "render/web/web_details.h"
#include "render/web/web_image_sources.h"
#include "render/web/web_page_frame.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"

#include <algorithm>
#include <cstdio>

namespace vistrel {

namespace {

std::string hexEscape(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", value);
    return buffer;
}

// The length of the valid UTF-8 sequence at text[i], 0 when there is none.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned lead = byte(i);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned codePoint = 0;
    // C0 and C1 could only start overlong forms and F5 to FF code points above U+10FFFF, so they
    // fail here along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07U;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text counts as invalid instead of being read past.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0U) != 0x80U) {
            return 0;
        }
        codePoint = (codePoint << 6U) | (byte(i + k) & 0x3FU);
    }
    // E0 80 80 decodes to 0, below the 0x800 a three-byte form needs, so it gives 0; ED A0 80
    // decodes to the surrogate U+D800 and fails too.
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < minimum || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

// The narrower display copies for the viewer to choose from by the screen's size:
// `,"widths":[{"src":"web/a-800.jpg","w":800}]`; nothing without any.
std::string narrowerWidthsJson(const WebPicture& picture) {
    if (picture.narrowerDisplays.empty()) {
        return {};
    }
    std::string json = ",\"widths\":[";
    for (const WebImageSource& copy : picture.narrowerDisplays) {
        // Only the first entry follows the '[' directly; each later one starts with a comma.
        json += (json.back() == '[' ? "{\"src\":" : ",{\"src\":") +
                jsonString(encodeUrlPath(copy.file)) + ",\"w\":" + std::to_string(copy.width) + "}";
    }
    return json + "]";
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            // An invalid byte becomes one U+FFFD and the loop moves on by a single byte, so E0 80
            // 80 yields three replacement characters, each trailing byte failing as a lead.
            out += length == 0 ? std::string("\\ufffd") : std::string(text.substr(i, length));
            i += std::max<std::size_t>(length, 1);
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == 0x7F) {
            out += hexEscape(c);
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out + "\"";
}

std::string webAlbumScript(const std::vector<WebPicture>& album, const WebWords* words) {
    std::string script = "window.vistrelAlbum = [\n";
    for (std::size_t i = 0; i < album.size(); ++i) {
        const WebPicture& picture = album[i];
        std::string alt = picture.altText;
        // The fallback is the one the pages use, numbered by the item's place in the whole album,
        // turned back from HTML into plain text.
        if (alt.empty()) {
            alt = textFromHtml(webAltText("", picture.name, i, words));
        }
        const bool clip = !picture.clip.empty();
        // A clip's src is its video, with the display copy as poster and no narrower widths; an
        // unpublished original is written as an empty string, and the last entry takes no comma.
        script += std::string("{\"kind\":") + (clip ? "\"video\"" : "\"picture\"") +
                  ",\"name\":" + jsonString(picture.name) +
                  ",\"page\":" + jsonString(encodeUrlPath(picture.page)) +
                  ",\"src\":" + jsonString(encodeUrlPath(clip ? picture.clip : picture.display)) +
                  (clip ? ",\"poster\":" + jsonString(encodeUrlPath(picture.display)) : "") +
                  ",\"w\":" + std::to_string(picture.displayWidth) +
                  ",\"h\":" + std::to_string(picture.displayHeight) +
                  (clip ? std::string() : narrowerWidthsJson(picture)) + ",\"original\":" +
                  jsonString(picture.original.empty() ? "" : encodeUrlPath(picture.original)) +
                  ",\"caption\":" + jsonString(textFromHtml(picture.captionHtml)) +
                  ",\"alt\":" + jsonString(alt) + webDetailsJson(picture.details) + "}" +
                  (i + 1 < album.size() ? ",\n" : "\n");
    }
    return script + "];\n";
}

std::string webPicturePage(const WebPageInfo& info, const std::vector<WebPicture>& album,
                           std::size_t index) {
    // at() throws std::out_of_range for an index outside the album.
    const WebPicture& picture = album.at(index);
    const WebWords& words = webWords(info);
    const std::string title = webPageTitle(info);
    const std::string alt = webAltText(picture.altText, picture.name, index, &words);
    const WordValues position = {{"n", std::to_string(index + 1)},
                                 {"count", std::to_string(album.size())}};
    const std::string where = words.html("picture-where", position);

    const WebTheme& theme = webTheme(info);
    const std::string previous = words.html("previous-picture");
    const std::string next = words.html("next-picture");
    // The first and last items pass an empty address for the missing neighbour, as navGap does on
    // album pages, so the link's place is kept.
    std::string navigation =
        webNavLink(theme, index > 0 ? encodeUrlPath(album[index - 1].page) : std::string(),
                   WebArrow::Previous, previous);
    navigation += webNavLink(theme, encodeUrlName(webAlbumPageFile(info.prefix, info.pageNumber)),
                             WebArrow::Up, words.html("back-to-album"));
    navigation += webNavLink(
        theme, index + 1 < album.size() ? encodeUrlPath(album[index + 1].page) : std::string(),
        WebArrow::Next, next);

    // An unknown display width (0) still gives a one-pixel, one-column grid.
    const int shown = std::max(picture.displayWidth, 1);
    // A clip plays here, its poster frame shown until it starts.
    const std::string media = encodeUrlPath(picture.clip.empty() ? picture.display : picture.clip);
    TemplateValues values;
    values.text("display", encodeUrlPath(picture.display))
        .text("clip", picture.clip.empty() ? std::string() : media)
        .text("alt", alt)
        .text("caption", picture.captionHtml)
        .text("link", encodeUrlPath(picture.link))
        .text("details", webDetailsList(theme, picture.details, &words))
        .text("download", picture.original.empty() ? media : encodeUrlPath(picture.original))
        .flag("original", !picture.original.empty());
    putSize(values, picture.displayWidth, picture.displayHeight);
    putSources(values,
               picture.clip.empty()
                   ? displaySources(picture.narrowerDisplays,
                                    {picture.display, picture.displayWidth}, picture.displayHeight)
                   : WebSources{});
    const std::string content = fillWebTemplate(theme, WebTemplate::Picture, values, &words);
    return webPage(info, {"picture", alt + std::string(kWebDash) + title,
                          webDescription(title, where, {alt}, &words), WebGrid{shown, 1, 1, 0},
                          words.html("picture-position", position), navigation, content, false});
}

} // namespace vistrel
