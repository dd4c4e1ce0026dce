/*
 * Runs clip jobs through FFmpeg. probe() opens a clip only to read its header. process() handles
 * the jobs in order, one at a time: it opens each clip, makes its web copy and poster with
 * makeClipCopy and reports progress on a timer. A clip that cannot be read becomes a failed
 * outcome with its output files removed. Any other exception also removes them and then ends the
 * whole batch.
 */
#include "clip_copy.h"
#include "clip_source.h"
#include "make/clip_processor.h"

#include <chrono>
#include <cstdio>

namespace vistrel {

namespace {

// How often a long encode reports: often enough for Stop to end it at once, seldom enough
// that reporting costs nothing.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

class FfmpegClipProcessor final : public ClipProcessor {
public:
    // The log level is global to FFmpeg, so every later call in the process stays quiet.
    FfmpegClipProcessor() { av_log_set_level(AV_LOG_QUIET); }

    // Only ClipUnreadable becomes a nullopt with its reason; any other exception passes to the
    // caller.
    std::optional<ClipInfo> probe(const std::string& path, long long maxPixels,
                                  std::string* error) override {
        try {
            return openClip(path, maxPixels).info;
        } catch (const ClipUnreadable& unreadable) {
            if (error != nullptr) {
                *error = unreadable.reason;
            }
            return std::nullopt;
        }
    }

    // Returns one outcome for each job, in the jobs' order; clips are numbered from 1 in the
    // progress reports.
    std::vector<ClipOutcome> process(const std::vector<ClipJob>& jobs,
                                     const ClipProgress& progress) override {
        std::vector<ClipOutcome> outcomes;
        outcomes.reserve(jobs.size());
        const int clips = static_cast<int>(jobs.size());
        for (int number = 1; number <= clips; ++number) {
            outcomes.push_back(
                processOne(jobs[static_cast<std::size_t>(number - 1)], number, clips, progress));
        }
        return outcomes;
    }

private:
    static ClipOutcome processOne(const ClipJob& job, int number, int clips,
                                  const ClipProgress& progress) {
        ClipOutcome outcome;
        const std::string copyPath = job.copyStem + ".mp4";
        const std::string posterPath = job.posterStem + ".jpg";
        // Both paths are removed whether or not they were created yet.
        const auto removeOutputs = [&] {
            std::remove(copyPath.c_str());
            std::remove(posterPath.c_str());
        };
        try {
            ClipSource clip = openClip(job.sourcePath, job.maxPixels);
            outcome.info = clip.info;
            // The count comes from the header or from duration times rate, so it is an estimate.
            const std::int64_t total = clip.info.frames;
            if (progress) {
                progress(number, clips, 0, total);
            }
            auto lastReport = std::chrono::steady_clock::now();
            // The copy calls this for every frame it finishes, but progress hears of it at most
            // once every 100 ms. Frames are capped at the estimate: 1210 done of an estimated 1200
            // reports 1200.
            const FramesDone framesDone = [&](std::int64_t frames) {
                const auto now = std::chrono::steady_clock::now();
                if (progress && now - lastReport >= kProgressInterval) {
                    lastReport = now;
                    progress(number, clips, std::min(frames, total), total);
                }
            };
            const ClipCopyResult result =
                makeClipCopy(clip, copyPath, posterPath, job.displayLongEdge, framesDone);
            outcome.ok = true;
            outcome.copyFile = copyPath;
            outcome.posterFile = posterPath;
            outcome.copyWidth = result.width;
            outcome.copyHeight = result.height;
            outcome.remuxed = result.remuxed;
            if (progress) {
                progress(number, clips, total, total);
            }
        } catch (const ClipUnreadable& unreadable) {
            removeOutputs();
            outcome.ok = false;
            outcome.tooLarge = unreadable.tooLarge;
            outcome.error = unreadable.reason;
        } catch (...) {
            removeOutputs();
            throw;
        }
        return outcome;
    }
};

} // namespace

std::unique_ptr<ClipProcessor> makeFfmpegClipProcessor() {
    return std::make_unique<FfmpegClipProcessor>();
}

} // namespace vistrel
