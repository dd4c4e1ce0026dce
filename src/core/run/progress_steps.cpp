/*
 * Turns a run's scattered events into one progress line that only moves forward. Each public event
 * picks its step and hands its counts to advance, which drops an event that would go back. Step,
 * count, total and percent kept there are what stepName and text read back.
 */
#include "run/progress_steps.h"

#include <algorithm>

namespace vistrel {

bool ProgressSteps::collectionProgress(int done, int listed) {
    return advance(m_webReady ? ProgressStep::ReadingPictures : ProgressStep::CopyingPictures, done,
                   listed);
}

bool ProgressSteps::clipProgress(int clip, int clips, long long frames, long long totalFrames) {
    // Integer percent of frames done, 0 when the total is unknown, clamped to 0..100: 40 of 100
    // frames gives 40.
    const long long percent = totalFrames > 0 ? frames * 100 / totalFrames : 0;
    return advance(ProgressStep::MakingClips, clip, clips,
                   static_cast<int>(std::clamp(percent, 0LL, 100LL)));
}

bool ProgressSteps::webCopiesMade(int done, int total) {
    return advance(ProgressStep::MakingWebCopies, done, total);
}

bool ProgressSteps::pagesStarted(int count) {
    return advance(ProgressStep::PlacingPictures, 0, count);
}

bool ProgressSteps::picturePlaced(int number) {
    // Keeps the count pagesStarted gave; without it the number is its own total, so a first event
    // 3 reads "3 of 3".
    const int total = m_step == ProgressStep::PlacingPictures ? m_total : number;
    return advance(ProgressStep::PlacingPictures, number, total);
}

bool ProgressSteps::pagesWritten(int done, int total) {
    return advance(ProgressStep::WritingPages, done, total);
}

bool ProgressSteps::advance(ProgressStep step, int done, int total, int percent) {
    // An event repeating the current count passes only when its percent rises, as a clip's frames
    // do.
    if (step < m_step ||
        (step == m_step && (done < m_done || (done == m_done && percent <= m_percent)))) {
        return false;
    }
    m_percent = percent;
    if (step != m_step) {
        m_step = step;
        m_total = total;
    } else {
        // A count that grows (a total learnt late) never shrinks the line's end.
        m_total = std::max(m_total, total);
    }
    m_done = done;
    // Done never exceeds total: done 12 against total 10 shows "12 of 12".
    m_total = std::max(m_total, m_done);
    return true;
}

std::string ProgressSteps::stepName() const {
    switch (m_step) {
    case ProgressStep::None:
        return {};
    case ProgressStep::CopyingPictures:
        return "Copying pictures";
    case ProgressStep::ReadingPictures:
        return "Reading pictures";
    case ProgressStep::MakingClips:
        return "Making video clips";
    case ProgressStep::MakingWebCopies:
        return "Making web copies";
    case ProgressStep::PlacingPictures:
        return "Placing pictures";
    case ProgressStep::WritingPages:
        return "Writing pages";
    }
    return {};
}

std::string ProgressSteps::text() const {
    if (m_step == ProgressStep::None) {
        return {};
    }
    return stepName() + " " + std::to_string(m_done) + " of " + std::to_string(m_total) +
           (m_step == ProgressStep::MakingClips ? ", " + std::to_string(m_percent) + "%" : "") +
           (m_album.empty() ? "" : " \xE2\x80\x93 " + m_album);
}

} // namespace vistrel
