/*
 * Renders one album in the classic format: each planned page through GalleryPageWriter, then its
 * table of contents through TocWriter, all into the sink under the album's folder. valuesAt maps a
 * picture index to the values in effect there, with a negative index meaning the values before the
 * first picture. Page and contents names come from those values' prefix. classicAlbumFiles builds
 * the same names with a MemorySink that receives nothing.
 */
#include "render/classic/classic_album.h"

#include "common/gallery_files.h"
#include "common/html_text.h"
#include "render/classic/gallery_page_writer.h"
#include "render/classic/toc_writer.h"

namespace vistrel {

namespace {

// The anchor is left open so callers append " target=..." and the closing bracket.
std::string anchorFor(const std::string& name) {
    return "<a href=\"" + encodeUrlName(name) + "\"";
}

class AlbumWriter {
public:
    AlbumWriter(const ClassicAlbum& album, OutputSink& sink) : m_album(album), m_sink(sink) {}

    void write() {
        const ClassicPages& plan = *m_album.pages;
        for (const ClassicPage& page : plan.pages) {
            writePage(page);
        }
        writeContents();
    }

    const PictureValues& valuesAt(int index) const {
        // For example, a valuesFrom of -1 takes valuesBefore.
        return index < 0 ? *m_album.valuesBefore
                         : *(*m_album.pictures)[static_cast<std::size_t>(index)].values;
    }
    std::string contentsName() const {
        return galleryFiles::tableOfContents(valuesAt(m_album.pages->contentsValuesFrom).prefix);
    }
    std::string pageName(const ClassicPage& page) const {
        return galleryFiles::page(valuesAt(page.valuesFrom).prefix, page.number);
    }
    std::string inFolder(const std::string& name) const {
        return m_album.galleryPath.empty() ? name : m_album.galleryPath + "/" + name;
    }

private:
    const DecidedPicture& picture(int index) const {
        return (*m_album.pictures)[static_cast<std::size_t>(index)];
    }

    void writePage(const ClassicPage& page) {
        const PictureValues& values = valuesAt(page.valuesFrom);
        const std::string& prefix = values.prefix;
        GalleryPageWriter writer;
        // Page 3 links to pages 2 and 4 under the same prefix, and to the album's table of
        // contents.
        writer.open(m_sink, inFolder(pageName(page)), values.title, values.textColor,
                    {galleryFiles::page(prefix, page.number - 1), contentsName(),
                     galleryFiles::page(prefix, page.number + 1)});
        const PictureBox box = m_album.box;
        // These pictures form the two-picture body, each a picture line then a caption line. Grid
        // pictures come from page.rows.
        for (const int index : page.pictures) {
            const DecidedPicture& shown = picture(index);
            const std::string caption = shown.pageCaption();
            writer.writePictureLine(shown.pictureLinkName, shown.name, box, caption);
            writer.writeCaptionLine(anchorFor(shown.captionLinkName), caption,
                                    shown.values->textColor);
        }
        // Only layouts other than Two open a table and a first row.
        if (m_album.pages->layout != PageLayout::Two) {
            writer.writeTableStart();
            writer.writeRowOpening();
        }
        // Each row writes its picture cells then a row close, then its caption cells then another
        // row close.
        for (const ClassicRow& row : page.rows) {
            for (const int index : row.pictures) {
                const DecidedPicture& shown = picture(index);
                writer.writePictureCell(anchorFor(shown.captionLinkName), shown.name, box,
                                        shown.pageCaption());
            }
            writer.writeRowClose();
            for (const int index : row.pictures) {
                const DecidedPicture& shown = picture(index);
                // Caption cells take the colour of the row's values, while picture-line captions
                // take each picture's own.
                writer.writeCaptionCell(m_album.pages->layout, anchorFor(shown.captionLinkName),
                                        shown.pageCaption(), valuesAt(row.valuesFrom).textColor);
            }
            writer.writeRowClose();
        }
        // writePageEnd closes the file itself, so the trailing row ends and close are skipped.
        if (page.ended) {
            writer.writePageEnd();
            return;
        }
        for (int i = 0; i < page.trailingRowEnds; ++i) {
            writer.writeRowClose();
        }
        writer.close();
    }

    void writeContents() {
        const ClassicPages& plan = *m_album.pages;
        const PictureValues& values = valuesAt(plan.contentsValuesFrom);
        TocWriter toc;
        toc.open(m_sink, inFolder(contentsName()), values.title, values.textColor);
        // A classic table of contents lists the albums below first, then links up.
        const AlbumNavigation& navigation = *m_album.navigation;
        for (const AlbumLink& below : navigation.subAlbums) {
            toc.writeAlbumLine(below.href, below.titleHtml, values.textColor);
        }
        // The second-to-last crumb is taken as the album above. With one crumb or none, no up link
        // is written.
        if (navigation.crumbs.size() > 1) {
            const AlbumLink& up = navigation.crumbs[navigation.crumbs.size() - 2];
            toc.writeAlbumLine(up.href, "&uarr; " + up.titleHtml, values.textColor);
        }
        const std::vector<DecidedPicture>& pictures = *m_album.pictures;
        // Each picture's entry links to the page pageOf gives it, and the loop stops at the
        // shorter of the two lists.
        for (std::size_t i = 0; i < pictures.size() && i < plan.pageOf.size(); ++i) {
            const ClassicPage& page = plan.pages[static_cast<std::size_t>(plan.pageOf[i])];
            toc.writeEntry(pageName(page), pictures[i].pageCaption(),
                           pictures[i].values->textColor);
        }
        if (plan.contentsEnded) {
            toc.writeEnd();
        }
        toc.close();
    }

    const ClassicAlbum& m_album;
    OutputSink& m_sink;
};

} // namespace

void renderClassicAlbum(const ClassicAlbum& album, OutputSink& sink) {
    AlbumWriter(album, sink).write();
}

std::vector<std::string> classicAlbumFiles(const ClassicAlbum& album) {
    // No file is written; the writer is used only for its names.
    MemorySink none;
    const AlbumWriter writer(album, none);
    std::vector<std::string> names;
    for (const ClassicPage& page : album.pages->pages) {
        names.push_back(writer.pageName(page));
    }
    names.push_back(writer.contentsName());
    return names;
}

} // namespace vistrel
