#include "plan/classic_pages.h"

namespace vistrel {

namespace {

// Where the page loop is among the pictures: the number of the position it last filled (or
// tried to), and the picture it holds next. A modify run reads its records one ahead; a
// position past the last picture is counted one past the end.
class PageCursor {
public:
    PageCursor(int count, bool modifyRun) : m_count(count), m_modifyRun(modifyRun) {}

    // Takes the next position; true when it holds a picture (current()).
    bool place() {
        if (m_modifyRun) {
            if (m_taken) {
                m_number = m_count + 1;
            } else {
                m_taken = true;
                m_number = m_current + 1;
            }
        } else {
            ++m_number;
        }
        m_placed = m_number;
        return m_number <= m_count;
    }
    // Moves on to the next picture, when there is one.
    void advance() {
        if (m_current + 1 < m_count || !m_modifyRun) {
            ++m_current;
            m_taken = false;
        }
    }

    int current() const { return m_current; }
    int number() const { return m_number; }
    int placed() const { return m_placed; }

private:
    int m_count;
    bool m_modifyRun;
    int m_number = 0;
    int m_placed = 0;
    int m_current = 0;
    // Modify run: the record read last has been placed.
    bool m_taken = false;
};

class Planner {
public:
    Planner(int count, PageLayout layout, bool modifyRun)
        : m_count(count), m_layout(layout), m_modifyRun(modifyRun), m_cursor(count, modifyRun) {
        m_plan.layout = layout;
        m_plan.pageOf.assign(static_cast<std::size_t>(count), 0);
    }

    ClassicPages plan() {
        for (int number = 1; m_cursor.placed() < m_count; ++number) {
            ClassicPage page;
            page.number = number;
            page.valuesFrom = m_cursor.current();
            const int index = static_cast<int>(m_plan.pages.size());
            if (m_layout == PageLayout::Two) {
                twoPictures(page, index);
            } else if (!gridRows(page, index)) {
                // A six-picture page whose next row starts past the end closes the run.
                page.ended = false;
                page.trailingRowEnds = m_modifyRun ? 2 : 0;
                m_plan.pages.push_back(std::move(page));
                m_plan.contentsEnded = true;
                break;
            }
            m_plan.pages.push_back(std::move(page));
            if (m_cursor.number() > m_count) {
                m_plan.contentsEnded = true;
                break;
            }
        }
        return std::move(m_plan);
    }

private:
    void take(std::vector<int>& into, int page) {
        into.push_back(m_cursor.current());
        m_plan.pageOf[static_cast<std::size_t>(m_cursor.current())] = page;
    }

    void twoPictures(ClassicPage& page, int index) {
        if (!m_cursor.place()) {
            return;
        }
        take(page.pictures, index);
        if (m_cursor.number() >= m_count) {
            return;
        }
        m_cursor.advance();
        if (!m_cursor.place()) {
            return;
        }
        take(page.pictures, index);
        if (m_cursor.number() < m_count) {
            m_cursor.advance();
        }
    }

    // False when a six-picture page closes the run.
    bool gridRows(ClassicPage& page, int index) {
        const bool six = m_layout == PageLayout::Six;
        const int rows = six ? 3 : 4;
        const int columns = six ? 2 : 3;
        for (int row = 0; row < rows; ++row) {
            bool placed = m_cursor.place();
            if (m_cursor.number() > m_count) {
                return !six;
            }
            ClassicRow cells;
            for (int column = 0; column < columns; ++column) {
                if (placed && m_cursor.number() <= m_count) {
                    take(cells.pictures, index);
                }
                if (m_cursor.number() < m_count) {
                    m_cursor.advance();
                }
                if (column != columns - 1) {
                    placed = m_cursor.place();
                }
            }
            cells.valuesFrom = m_cursor.current();
            page.rows.push_back(std::move(cells));
        }
        return true;
    }

    int m_count;
    PageLayout m_layout;
    bool m_modifyRun;
    PageCursor m_cursor;
    ClassicPages m_plan;
};

} // namespace

ClassicPages planClassicPages(int count, PageLayout layout, bool modifyRun, bool inAlbumTree) {
    if (count <= 0) {
        ClassicPages plan;
        plan.layout = layout;
        plan.contentsEnded = inAlbumTree;
        plan.contentsValuesFrom = -1;
        return plan;
    }
    return Planner(count, layout, modifyRun).plan();
}

} // namespace vistrel
