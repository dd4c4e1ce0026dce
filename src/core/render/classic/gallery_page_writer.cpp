/*
 * Emits classic gallery page markup line by line into one SinkLines file. open writes the head,
 * title and navigation bar and must come before the body methods. The body methods write either
 * the two-picture lines or the grid table cells, and writePageEnd or close finishes the file.
 * isGeneratedGalleryPage reads the start of a file on disk to tell whether this program wrote it,
 * by its opening lines and generator line.
 */
#include "render/classic/gallery_page_writer.h"

#include "common/color_store.h"
#include "common/html_text.h"
#include "common/regular_file.h"
#include "render/web/web_page_writer.h"

namespace vistrel {

namespace {

// Written into every page head and also searched for by isGeneratedGalleryPage, so changing it
// stops earlier pages from being recognised.
constexpr char kGeneratorLine[] = "<meta name=\"GENERATOR content Tolvarine Solutions Vistrel\">";

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string fontColor(std::int32_t color) {
    // The colour text is whatever colorHex makes of the int32.
    return "<FONT COLOR=\"#" + colorHex(color) + "\">";
}

std::string sizeAndAlt(PictureBox box, const std::string& caption) {
    // For example, box {120, 90} and caption "Sea" give ` width="120" height="90"<p alt="Sea"`.
    return " width=" + quoted(std::to_string(box.width)) +
           " height=" + quoted(std::to_string(box.height)) + "<p alt=" + quoted(caption);
}

} // namespace

void GalleryPageWriter::open(OutputSink& sink, const std::string& name, const std::string& title,
                             std::int32_t color, const PageNavigation& navigation) {
    m_file.open(sink, name);
    // Each name is encoded once and reused in both links of its button.
    const std::string previous = encodeUrlName(navigation.previousPage);
    const std::string toc = encodeUrlName(navigation.tocPage);
    const std::string next = encodeUrlName(navigation.nextPage);
    m_file.writeLine("<html>");
    m_file.writeLine("<head>");
    m_file.writeLine(kGeneratorLine);
    m_file.writeLine("</head>");
    m_file.writeLine("<body background=\"Image2.jpg\">");
    m_file.writeLine(fontColor(color));
    m_file.writeLine("<p align=\"center\"><big><big><strong>" + title +
                     "</strong></big></big></p>");
    m_file.writeLine("<p align=\"center\">");
    m_file.writeLine("</p>");
    m_file.writeLine("<p align=\"center\"><a href=" + previous + ">");
    m_file.writeLine("<img src=\"p2hprev.gif\"width=\"35\"height=\"35\"><a href=" + previous + ">");
    m_file.writeLine("<a href=" + quoted(toc) + ">");
    m_file.writeLine("<img src=\"homebutt.gif\"width=\"70\"height=\"35\"><a href=" + toc + ">");
    m_file.writeLine("<a href=" + next + ">");
    m_file.writeLine("<img src=\"p2hnext.gif\"width=\"35\"height=\"35\"><a href=" + next + "></p>");
}

void GalleryPageWriter::writePictureLine(const std::string& link, const std::string& picture,
                                         PictureBox box, const std::string& caption) {
    // The link is encoded and quoted, while the picture name is encoded but not quoted.
    m_file.writeLine("<p align=\"center\"></a><a href=" + quoted(encodeUrlName(link)) +
                     " target=\"_blank\" ><img src=" + encodeUrlName(picture) +
                     sizeAndAlt(box, caption) + "></p>");
}

void GalleryPageWriter::writeCaptionLine(const std::string& captionAnchor,
                                         const std::string& caption, std::int32_t color) {
    m_file.writeLine("<p align=\"center\">" + captionAnchor + " target=\"_blank\"><strong>" +
                     fontColor(color) + " " + caption + " </strong></p>");
}

void GalleryPageWriter::writeTableStart() {
    m_file.writeLine("<table border=\"1\" width=\"50\" align=\"center\" > ");
}

void GalleryPageWriter::writeRowOpening() {
    m_file.writeLine("<tr>");
}

void GalleryPageWriter::writeRowClose() {
    m_file.writeLine("</tr>");
}

void GalleryPageWriter::writePictureCell(const std::string& captionAnchor,
                                         const std::string& picture, PictureBox box,
                                         const std::string& caption) {
    m_file.writeLine("<td width=\"30%\"> <p align=\"center\">" + captionAnchor +
                     " target=\"_blank\"><img src=" + encodeUrlName(picture) +
                     sizeAndAlt(box, caption) + "></td>");
}

void GalleryPageWriter::writeCaptionCell(PageLayout layout, const std::string& captionAnchor,
                                         const std::string& caption, std::int32_t color) {
    // Every layout other than Six takes the second form.
    if (layout == PageLayout::Six) {
        m_file.writeLine("<td width=\"30%\"><p align=\"center\"><strong>" + captionAnchor +
                         " target=\"_blank\">" + fontColor(color) + caption + "</strong></td>");
    } else {
        m_file.writeLine("<td width=\"30%\"><p align=\"center\">" + captionAnchor +
                         " target=\"_blank\"><strong>" + fontColor(color) + caption +
                         "</strong></td>");
    }
}

void GalleryPageWriter::writePageEnd() {
    // Fourteen spaces indent each end line. Because this closes the file, callers must not call
    // close afterwards.
    const std::string indent(14, ' ');
    m_file.writeLine(indent + "<p strong></p>");
    m_file.writeLine(indent + "<p</body>");
    m_file.writeLine(indent + "<p</html>");
    m_file.close();
}

bool isGeneratedGalleryPage(const std::string& path) {
    // Anything but a regular file under a page's name (a link, a FIFO) is no page of ours.
    const RegularFile file(path, LinkPolicy::refuseLinks());
    // A missing file, a link or anything unopenable is not a page of ours.
    if (!file.isOpen()) {
        return false;
    }
    // Only the first 1024 bytes are examined, and a failed read gives an empty string and so
    // false.
    const std::string start = file.readAt(0, 1024).value_or(std::string());
    // The classic check needs "<html>", "<head>" and the generator line at the very start,
    // separated by CR LF. The web check needs a lowercase doctype first and the web generator line
    // within those 1024 bytes.
    return start.starts_with(std::string("<html>\r\n<head>\r\n") + kGeneratorLine) ||
           (start.starts_with("<!doctype html>") &&
            start.find(kWebPageGeneratorLine) != std::string::npos);
}

} // namespace vistrel
