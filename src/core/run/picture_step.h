#pragma once

#include <string>

namespace vistrel {

class GenerationSettings;
class RunHost;
struct RunState;

// What happens to one picture while the pages are written: its number, preview, caption,
// link, project record and table-of-contents entry; then, after its picture line, the
// link of its caption. Also moves the run on to the next picture.
class PictureStep {
public:
    PictureStep(RunState& state, GenerationSettings& settings, RunHost& host);

    // Places the current picture; false when there was nothing (left) to place, in which
    // case no record or entry was written.
    bool placePicture();
    // Settles the caption's anchor (and in a new run copies a chosen link file beside the
    // pages).
    void finishLink();
    // Modify run: a record's caption links a file the gallery does not hold. Throws RunError.
    [[noreturn]] void refuseMissingLink(const std::string& linkName) const;
    // Makes the next picture current: the next copied picture in a new run, the next
    // record of the working copy in a modify run.
    void advancePicture();
    // Reads the next record of the working copy and puts its values into the settings;
    // false at the end of the working copy.
    bool readNextRecord();
    // The current caption as page text.
    std::string pageCaption() const;

private:
    void setCaption(const std::string& caption);
    void settleCaption();
    void settleLink();

    RunState& m_state;
    GenerationSettings& m_settings;
    RunHost& m_host;
};

} // namespace vistrel
