#pragma once

#include "render/page_layout.h"

namespace vistrel {

class GenerationSettings;
class PictureStep;
struct RunState;

// The table body of six (two columns, three rows) and twelve (three columns, four rows)
// pictures per page: a row of picture cells, then a row of their caption cells.
class GridLayout {
public:
    enum class Outcome {
        // The page writer writes the page end.
        PageDone,
        // A six-layout row start found no picture: the run closes at once, the page
        // without its end.
        CloseRun,
    };

    GridLayout(RunState& state, PictureStep& step, const GenerationSettings& settings);

    Outcome writeBody(PageLayout layout, PictureBox box);

private:
    RunState& m_state;
    PictureStep& m_step;
    const GenerationSettings& m_settings;
};

} // namespace vistrel
