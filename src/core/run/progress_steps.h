#pragma once

#include <string>
#include <utility>

namespace vistrel {

// The steps of a run in the order they come; a run skips those it has no use for.
enum class ProgressStep {
    None,
    CopyingPictures,
    ReadingPictures,
    MakingClips,
    MakingWebCopies,
    PlacingPictures,
    WritingPages,
};

// One progress line made from a run's events ("Making web copies 23 of 150"). Events come
// from several places, some from worker threads, and a later step's count starts again at
// one: the line only ever moves forward, to a later step or to a higher count in the same
// step, and an event that would take it back is dropped. Not thread-safe: its owner feeds
// it from one thread.
class ProgressSteps {
public:
    // A web-ready run reads its pictures where a classic one copies them.
    explicit ProgressSteps(bool webReady) : m_webReady(webReady) {}

    // Each returns true when the line moved, false when the event was dropped.
    bool collectionProgress(int done, int listed);
    // Clip `clip` of `clips`, `frames` of its `totalFrames` encoded.
    bool clipProgress(int clip, int clips, long long frames, long long totalFrames);
    bool webCopiesMade(int done, int total);
    bool pagesStarted(int count);
    bool picturePlaced(int number);
    bool pagesWritten(int done, int total);
    // The album the run is at, named after the counts; empty for the top album.
    void albumStarted(std::string albumPath) { m_album = std::move(albumPath); }

    ProgressStep step() const { return m_step; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    // How far into the current item the step is, in percent: a long clip's frames. 0 in the
    // steps that count whole items only.
    int percentOfItem() const { return m_percent; }
    // "Copying pictures", "Reading pictures", "Making video clips", "Making web copies",
    // "Placing pictures", "Writing pages"; empty before the first event.
    std::string stepName() const;
    // The whole line, "Making web copies 23 of 150" or "Making video clips 2 of 5, 40%", and
    // the album's folder after a dash in a run with albums; empty before the first event.
    std::string text() const;

private:
    bool advance(ProgressStep step, int done, int total, int percent = 0);

    bool m_webReady;
    ProgressStep m_step = ProgressStep::None;
    int m_done = 0;
    int m_total = 0;
    std::string m_album;
    int m_percent = 0;
};

} // namespace vistrel
