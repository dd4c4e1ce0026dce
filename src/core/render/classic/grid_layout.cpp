/*
 * Writes the table body of a six- or twelve-picture gallery page by driving the picture step
 * through the shared RunState. Each grid row places pictures column by column and writes a picture
 * cell for every position filled within the count. A second row then holds caption cells for those
 * same positions. The cursor's picture number and count decide when rows stop, and the link's
 * caption anchor is read after each finishLink. Running out at a row start ends the body; in the
 * six layout it closes the run instead.
 */
#include "render/classic/grid_layout.h"

#include "run/generation_settings.h"
#include "run/picture_step.h"
#include "run/run_state.h"

#include <array>
#include <string>

namespace vistrel {

GridLayout::GridLayout(RunState& state, PictureStep& step, const GenerationSettings& settings)
    : m_state(state), m_step(step), m_settings(settings) {}

GridLayout::Outcome GridLayout::writeBody(PageLayout layout, PictureBox box) {
    const bool six = layout == PageLayout::Six;
    const int rows = six ? 3 : 4;
    const int columns = six ? 2 : 3;

    struct Column {
        bool filled = false;
        std::string anchor;
        std::string caption;
    };

    GalleryPageWriter& page = m_state.out.page;
    page.writeTableStart();
    page.writeRowOpening();
    // row is incremented inside the body, only after the exhaustion check below has passed.
    for (int row = 0; row < rows;) {
        bool placed = m_step.placePicture();
        // kept is sized for the widest layout, three columns; in the six layout the third entry
        // stays unfilled, so the caption pass skips it.
        std::array<Column, 3> kept{};
        // Checked right after placing a row's first picture: in the six layout the caller then
        // skips the page end; in the twelve layout the loop ends and PageDone is reported.
        if (m_state.cursor.pictureNumber > m_state.cursor.pictureCount) {
            if (six) {
                return Outcome::CloseRun;
            }
            break;
        }
        ++row;
        for (int column = 0; column < columns; ++column) {
            // finishLink runs before the anchor is read, so captionAnchor belongs to the picture
            // just placed.
            m_step.finishLink();
            Column& cell = kept[static_cast<std::size_t>(column)];
            cell.anchor = m_state.link.captionAnchor;
            cell.caption = m_step.pageCaption();
            // A position the step could not fill stays empty, like one past the last picture.
            if (placed && m_state.cursor.pictureNumber <= m_state.cursor.pictureCount) {
                page.writePictureCell(cell.anchor, m_state.cursor.currentPicture, box,
                                      cell.caption);
                cell.filled = true;
            }
            // The cursor advances only while pictures remain, so inside a row it never moves past
            // the count.
            if (m_state.cursor.pictureNumber < m_state.cursor.pictureCount) {
                m_step.advancePicture();
            }
            // The first column's picture was placed before the exhaustion check; each later column
            // places its own here.
            if (column != columns - 1) {
                placed = m_step.placePicture();
            }
        }
        page.writeRowClose();
        for (const Column& cell : kept) {
            if (cell.filled) {
                // Captions sit in a second row, under only those positions that received a
                // picture.
                page.writeCaptionCell(layout, cell.anchor, cell.caption, m_settings.textColor());
            }
        }
        page.writeRowClose();
    }
    return Outcome::PageDone;
}

} // namespace vistrel
