// The clips of the make stage: each gets its web copy and a poster frame, and the poster
// goes on to be made into a display copy and thumbnails like any picture.

#include "common/clip_kind.h"
#include "common/gallery_files.h"
#include "common/run_host.h"
#include "common/run_stop.h"
#include "make/web_copies.h"
#include "common/file_stage.h"

#include <cmath>
#include <stdexcept>

namespace vistrel {

// Makes the web copy and poster of each clip among toMake. On success the poster becomes that
// entry's pixel source, so the picture step makes its display copy and thumbnails from it. A clip
// that fails is recorded as left out, its set is cleared, and it is dropped from toMake.
void WebCopies::makeClips(const std::vector<WebCopyRequest>& requests,
                          std::vector<std::size_t>& toMake, const std::vector<std::string>& stems,
                          std::set<std::string>& usedStems, std::vector<std::string>& pixelSources,
                          std::vector<std::optional<WebCopySet>>& sets) {
    std::vector<std::size_t> clipIndexes;
    std::vector<ClipJob> jobs;
    // toMake indexes requests, stems, pixelSources and sets alike; entries that are not clips are
    // left to the picture step.
    for (const std::size_t i : toMake) {
        if (!isClipName(requests[i].name)) {
            continue;
        }
        const std::string folder = std::string(galleryFiles::kDisplayFolder) + "/";
        // The poster waits beside the copies under a stem no copy takes.
        const std::string poster = uniqueStem(stems[i] + "-poster.", usedStems);
        jobs.push_back({pixelSources[i], m_staging.scratch(folder + stems[i]),
                        m_staging.scratch(folder + poster), m_plan.displaySize, m_plan.maxPixels});
        clipIndexes.push_back(i);
    }
    // Returning before the processor check means a run without clips needs no clip processor.
    if (jobs.empty()) {
        return;
    }
    if (!m_clips) {
        throw std::logic_error("WebCopies needs a clip processor for clips");
    }
    // stopIfRequested may throw from inside the progress call; the processor then removes the
    // files of the clip in hand and the exception leaves makeClips.
    const std::vector<ClipOutcome> made = m_clips().process(
        jobs, [this](int clip, int clips, std::int64_t frames, std::int64_t totalFrames) {
            m_host.clipProgress(clip, clips, frames, totalFrames);
            stopIfRequested(m_host);
        });
    std::vector<std::size_t> failed;
    // Outcomes come back in job order, so clipIndexes[j] maps each one back to its request.
    for (std::size_t j = 0; j < made.size(); ++j) {
        const std::size_t i = clipIndexes[j];
        const ClipOutcome& outcome = made[j];
        if (!outcome.ok) {
            m_leftOut.push_back(
                {requests[i].shownName,
                 outcome.tooLarge ? LeftOutReason::ClipTooLarge : LeftOutReason::NotClip,
                 outcome.error});
            sets[i].reset();
            failed.push_back(i);
            continue;
        }
        pixelSources[i] = outcome.posterFile;
        // Expects sets[i] to hold a set for every clip in toMake.
        sets[i]->clipFile = outcome.copyFile;
        sets[i]->clipSeconds = outcome.info.duration;
    }
    // Removing the failed clips keeps later steps from making copies of them.
    std::erase_if(toMake, [&](std::size_t i) {
        return std::find(failed.begin(), failed.end(), i) != failed.end();
    });
}

} // namespace vistrel
