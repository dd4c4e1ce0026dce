#pragma once

#include "common/output_sink.h"
#include "common/page_layout.h"

#include <cstdint>
#include <string>

namespace vistrel {

// The link targets of a page's navigation bar, as bare file names.
struct PageNavigation {
    std::string previousPage;
    std::string tocPage;
    std::string nextPage;
};

// Writes one gallery page at a time: its head with title and navigation bar, the picture
// and caption lines of the two-picture body, the cells of the grid bodies and the page end.
// The markup is the generated format as it stands. File names are URL-encoded here;
// captions and the title arrive as page text (see PictureStep).
class GalleryPageWriter {
public:
    // Starts the page `name` in the sink and writes its head.
    void open(OutputSink& sink, const std::string& name, const std::string& title,
              std::int32_t color, const PageNavigation& navigation);
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }

    void writePictureLine(const std::string& link, const std::string& picture, PictureBox box,
                          const std::string& caption);
    void writeCaptionLine(const std::string& captionAnchor, const std::string& caption,
                          std::int32_t color);

    void writeTableStart();
    void writeRowOpening();
    void writeRowClose();
    void writePictureCell(const std::string& captionAnchor, const std::string& picture,
                          PictureBox box, const std::string& caption);
    // The six layout puts <strong> before the anchor, the twelve layout after it.
    void writeCaptionCell(PageLayout layout, const std::string& captionAnchor,
                          const std::string& caption, std::int32_t color);

    // Writes the three page-end lines and closes the page.
    void writePageEnd();

private:
    SinkLines m_file;
};

// True for a gallery page this program wrote, classic or web-ready: its head names this
// program as the generator. Links and anything else are not pages of ours.
bool isGeneratedGalleryPage(const std::string& path);

} // namespace vistrel
