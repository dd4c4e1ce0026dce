/*
 * Builders of the exact lines the page generator is expected to write for gallery pages and for
 * the table-of-contents page. Tests join a head, body lines and an end with join, and compare the
 * result line by line. Every builder with a hex argument takes the text colour as six hex digits
 * without '#', defaulting to 000000. The spacing and markup inside each string must match the
 * output byte for byte.
 */
#pragma once

// Expected lines of generated pages, written out by hand from the page format so that the
// tests compare the program's output with an independent statement of it.

#include <string>
#include <vector>

namespace vistrel::test {

inline const std::string kDefaultTitle = "Enter Title for Web Pages Here";

inline std::vector<std::string> galleryHead(int page, const std::string& prefix = "test",
                                            const std::string& title = kDefaultTitle,
                                            const std::string& hex = "000000") {
    // Neighbour links are built from the prefix and the page number. Page 3 with prefix "test"
    // links back to test2.htm, home to test0.htm and on to test4.htm. No bound is applied, so page
    // 1 links back to test0.htm.
    const std::string previous = prefix + std::to_string(page - 1) + ".htm";
    const std::string toc = prefix + "0.htm";
    const std::string next = prefix + std::to_string(page + 1) + ".htm";
    return {
        "<html>",
        "<head>",
        "<meta name=\"GENERATOR content Tolvarine Solutions Vistrel\">",
        "</head>",
        "<body background=\"Image2.jpg\">",
        "<FONT COLOR=\"#" + hex + "\">",
        "<p align=\"center\"><big><big><strong>" + title + "</strong></big></big></p>",
        "<p align=\"center\">",
        "</p>",
        "<p align=\"center\"><a href=" + previous + ">",
        "<img src=\"p2hprev.gif\"width=\"35\"height=\"35\"><a href=" + previous + ">",
        "<a href=\"" + toc + "\">",
        "<img src=\"homebutt.gif\"width=\"70\"height=\"35\"><a href=" + toc + ">",
        "<a href=" + next + ">",
        "<img src=\"p2hnext.gif\"width=\"35\"height=\"35\"><a href=" + next + "></p>",
    };
}

inline std::vector<std::string> galleryEnd() {
    return {"              <p strong></p>", "              <p</body>", "              <p</html>"};
}

inline std::string pictureLine(const std::string& link, const std::string& picture,
                               const std::string& width, const std::string& height,
                               const std::string& caption) {
    // A picture set in its own centred paragraph, as opposed to pictureCell's table cell. The link
    // opens in a new window, and width and height are text, so a test states them exactly as
    // written.
    return "<p align=\"center\"></a><a href=\"" + link +
           "\" target=\"_blank\" ><img src=" + picture + " width=\"" + width + "\" height=\"" +
           height + "\"<p alt=\"" + caption + "\"></p>";
}

inline std::string captionLine(const std::string& name, const std::string& caption,
                               const std::string& hex = "000000") {
    return "<p align=\"center\"><a href=\"" + name +
           "\" target=\"_blank\"><strong><FONT COLOR=\"#" + hex + "\"> " + caption +
           " </strong></p>";
}

inline const std::string kTableStart = "<table border=\"1\" width=\"50\" align=\"center\" > ";

inline std::string pictureCell(const std::string& name, const std::string& picture,
                               const std::string& width, const std::string& height,
                               const std::string& caption) {
    // The table-cell form of a picture, for rows of the table that kTableStart opens.
    return "<td width=\"30%\"> <p align=\"center\"><a href=\"" + name +
           "\" target=\"_blank\"><img src=" + picture + " width=\"" + width + "\" height=\"" +
           height + "\"<p alt=\"" + caption + "\"></td>";
}

inline std::string sixCaptionCell(const std::string& name, const std::string& caption,
                                  const std::string& hex = "000000") {
    // This differs from twelveCaptionCell only in opening <strong> before the anchor rather than
    // after it. Lines are compared exactly, so the two are not interchangeable.
    return "<td width=\"30%\"><p align=\"center\"><strong><a href=\"" + name +
           "\" target=\"_blank\"><FONT COLOR=\"#" + hex + "\">" + caption + "</strong></td>";
}

inline std::string twelveCaptionCell(const std::string& name, const std::string& caption,
                                     const std::string& hex = "000000") {
    // Here <strong> opens inside the anchor, after its opening tag.
    return "<td width=\"30%\"><p align=\"center\"><a href=\"" + name +
           "\" target=\"_blank\"><strong><FONT COLOR=\"#" + hex + "\">" + caption +
           "</strong></td>";
}

inline std::vector<std::string> tocHead(const std::string& title = kDefaultTitle,
                                        const std::string& hex = "000000") {
    return {
        "<html>",
        "<head>",
        "<meta name=\"GENERATOR content Tolvarine Plenograph\">",
        "</head>",
        "<body background=image2.jpg>",
        "<FONT COLOR=\"#" + hex + "\">",
        "<p align=\"center\" ><big><big><strong>" + title + "</strong></big></big></p>",
        "<p align=\"center\"><big><big><strong>Table of Contents</strong></big></big></p>",
    };
}

inline std::string tocEntry(const std::string& page, const std::string& caption,
                            const std::string& hex = "000000") {
    // The page goes into href unquoted, and a space precedes </p>.
    return "<p align=\"center\"><a href=" + page + " > <FONT COLOR=\"#" + hex + "\">" + caption +
           " </p>";
}

inline std::vector<std::string> tocEnd() {
    return {"</BODY>", "</HTML>"};
}

// Lines appended one list after another.
inline std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    // Parts are appended in the order given. For example, join({galleryHead(1), {line},
    // galleryEnd()}) yields the head's 15 lines, then the one line, then the 3 end lines.
    std::vector<std::string> lines;
    for (const auto& part : parts) {
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

} // namespace vistrel::test
