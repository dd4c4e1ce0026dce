/*
 * Makes the display copies, narrower display copies and thumbnails for each requested picture, and
 * reuses the copies recorded in the copies cache when the picture's identity, the sizes and the
 * recipe still match and the files on disk still have their recorded pixel sizes. make sorts the
 * requests into reused sets and a toMake list, and gives each one a pixel source: the original, a
 * file found again in the recorded folder, a clip's web copy or the old display copy. It throws
 * when some requests have no source, then picks unique stems, makes the clips, hands the jobs to
 * the processor, stages the results and writes a new cache. Reused and new copies share one stem
 * set so their names never collide. m_published gathers every staged copy and the cache file.
 */
#include "make/web_copies.h"

#include "common/choice_words.h"
#include "common/file_operations.h"
#include "common/gallery_files.h"
#include "common/name_list.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "common/run_host.h"
#include "common/run_stop.h"
#include "common/file_stage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>

namespace vistrel {

namespace {

// Cuts only the last extension, and a leading dot counts as none: "a.b.jpg" gives "a.b", while
// ".hidden" stays whole.
std::string nameStem(const std::string& name) {
    const auto point = name.rfind('.');
    return point == std::string::npos || point == 0 ? name : name.substr(0, point);
}

std::string stemOf(const std::string& file) {
    return nameStem(extractFileName(file));
}

// A display copy's stem and those of its narrower copies.
std::vector<std::string> copyStems(const std::string& stem) {
    std::vector<std::string> stems = {stem};
    // For example, stem "a" gives {"a", "a-800", "a-1600"}.
    for (const int width : kNarrowerDisplayWidths) {
        stems.push_back(stem + "-" + std::to_string(width));
    }
    return stems;
}

// The folder the first missing picture was listed in.
std::string sourceFolderOfMissing(const std::vector<WebCopyRequest>& requests,
                                  const std::vector<std::string>& missing) {
    for (const WebCopyRequest& request : requests) {
        // Only the first missing name is looked up, and requests without a source path are passed
        // over. When nothing matches, the folder is empty.
        if (request.name == missing.front() && !request.sourcePath.empty()) {
            return std::filesystem::path(request.sourcePath).parent_path().string();
        }
    }
    return {};
}

} // namespace

std::string uniqueStem(const std::string& name, std::set<std::string>& used) {
    const std::string stem = nameStem(name);
    std::string candidate = stem;
    // insert fails on a taken stem. Each retry numbers the base stem, so with "a" and "a-1"
    // already used, "a.jpeg" becomes "a-2".
    for (int number = 1; !used.insert(candidate).second; ++number) {
        candidate = stem + "-" + std::to_string(number);
    }
    return candidate;
}

std::string uniqueCopyStem(const std::string& name, std::set<std::string>& used) {
    const std::string stem = nameStem(name);
    std::string candidate = stem;
    // A candidate is taken only when it and all of its narrower stems are free. For example, with
    // "a", "a-800" and "a-1600" used, "a-800.jpg" is rejected as "a-800" and becomes "a-800-1".
    for (int number = 1;; ++number) {
        const std::vector<std::string> stems = copyStems(candidate);
        if (std::none_of(stems.begin(), stems.end(),
                         [&](const std::string& taken) { return used.count(taken) != 0; })) {
            used.insert(stems.begin(), stems.end());
            return candidate;
        }
        candidate = stem + "-" + std::to_string(number);
    }
}

std::string copyRecipe(WebFormat displayFormat) {
    std::string recipe = wordOf(kWebFormatWords, displayFormat) + "/" +
                         wordOf(kWebFormatWords, kThumbnailFormat) + "/";
    for (const int width : kNarrowerDisplayWidths) {
        // The first width follows the second slash directly, and each later width is preceded by a
        // comma.
        recipe += (recipe.back() == '/' ? "" : ",") + std::to_string(width);
    }
    return recipe;
}

WebCopies::WebCopies(const WebCopyPlan& plan, RunHost& host, FileStage& staging,
                     PictureProcessor& processor)
    : m_plan(plan), m_host(host), m_staging(staging), m_processor(processor),
      m_recorded(plan.recordedSourceFolder) {}

int WebCopies::displayLongEdge() const {
    // With displaySize 1600 and a 300x200 thumbnail box this is max(1600, 600, 400) = 1600. With
    // displaySize 500 it rises to 600, so the 2x thumbnail never needs more pixels than the
    // display copy has.
    return std::max({m_plan.displaySize, 2 * m_plan.thumbBox.width, 2 * m_plan.thumbBox.height});
}

bool WebCopies::cachedCopiesHold(const WebCopyCache::Entry& entry) {
    const PictureOutcome& outcome = entry.outcome;
    const auto holds = [&](const std::string& file, int width, int height) {
        // A copy that has gone fails here, before its pixel size is read.
        if (!identityOf(joinPath(m_plan.galleryFolder, file))) {
            return false;
        }
        // A hand-edited size would lay the page out wrong: the file itself has the last word.
        const auto size = m_processor.pixelSize(joinPath(m_plan.galleryFolder, file));
        return size && size->first == width && size->second == height;
    };
    // A clip entry whose web copy has gone is not reused, even when its poster's copies remain.
    if (!entry.clipFile.empty() && !identityOf(joinPath(m_plan.galleryFolder, entry.clipFile))) {
        return false;
    }
    // Every recorded copy must exist at its recorded size. The 2x thumbnail is checked only when
    // one was recorded.
    return holds(outcome.displayFile, outcome.displayWidth, outcome.displayHeight) &&
           std::all_of(
               outcome.narrowerDisplays.begin(), outcome.narrowerDisplays.end(),
               [&](const SizedCopy& copy) { return holds(copy.file, copy.width, copy.height); }) &&
           holds(outcome.thumbFile, outcome.thumbWidth, outcome.thumbHeight) &&
           (outcome.thumb2xFile.empty() ||
            holds(outcome.thumb2xFile, outcome.thumb2xWidth, outcome.thumb2xHeight));
}

std::vector<std::optional<WebCopySet>>
WebCopies::make(const std::vector<WebCopyRequest>& requests) {
    const int edge = displayLongEdge();
    const PictureBox box = m_plan.thumbBox;
    const std::string recipe = copyRecipe(m_plan.displayFormat);
    const std::string cacheName = galleryFiles::copiesCache(m_plan.prefix);
    WebCopyCache earlier;
    // A missing or damaged cache loads empty, so every picture is then made again.
    earlier.load(joinPath(m_plan.galleryFolder, cacheName));

    for (const char* folder :
         {galleryFiles::kDisplayFolder, galleryFiles::kThumbFolder, galleryFiles::kThumb2xFolder}) {
        m_staging.stageFolder(folder);
    }

    std::vector<std::optional<WebCopySet>> sets(requests.size());
    std::vector<FileIdentity> identities(requests.size());
    std::vector<std::size_t> toMake;
    std::vector<std::string> pixelSources(requests.size());
    std::vector<std::string> missing;
    // Stems of reused and new copies share this set, so that a new copy never takes a reused
    // copy's name.
    std::set<std::string> stems;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const WebCopyRequest& request = requests[i];
        const WebCopyCache::Entry* entry = earlier.find(request.name);
        std::optional<FileIdentity> identity =
            request.sourcePath.empty() ? std::nullopt : identityOf(request.sourcePath);
        std::string source = identity ? request.sourcePath : std::string();
        // When the source is gone, a modify run looks in the recorded folder for a file with the
        // cached identity. If exactly one is found, it becomes the source and its identity is
        // taken.
        if (!identity && entry && !m_plan.recordedSourceFolder.empty()) {
            source = m_recorded.find(entry->source);
            if (!source.empty()) {
                identity = entry->source;
            }
        }
        // Copies of another size or format are made again, and the old ones go with the
        // manifest of published files.
        const bool sameCopies = entry && entry->displayLongEdge == edge &&
                                entry->thumbWidth == box.width &&
                                entry->thumbHeight == box.height && entry->recipe == recipe;
        // Reuse needs unchanged sizes and recipe, a source matching the cached identity when a
        // source is known, and copies that still hold on disk. When there is no source, the cache
        // entry alone decides.
        if (entry && sameCopies && (!identity || entry->source == *identity) &&
            cachedCopiesHold(*entry)) {
            sets[i] =
                WebCopySet{entry->outcome, source, false, entry->clipFile, entry->clipSeconds};
            identities[i] = entry->source;
            // Reserves the reused copy's stem and its narrower stems, so that new copies cannot
            // overwrite them.
            const std::vector<std::string> kept = copyStems(stemOf(entry->outcome.displayFile));
            stems.insert(kept.begin(), kept.end());
            continue;
        }
        // The fallbacks are tried in this order: a clip's web copy, then the old display copy,
        // then the original. A request with none of these is missing.
        if (source.empty() && entry && !entry->clipFile.empty() &&
            identityOf(joinPath(m_plan.galleryFolder, entry->clipFile))) {
            // A clip without its original is made again from its web copy.
            pixelSources[i] = joinPath(m_plan.galleryFolder, entry->clipFile);
            identities[i] = entry->source;
        } else if (source.empty() && entry &&
                   identityOf(joinPath(m_plan.galleryFolder, entry->outcome.displayFile))) {
            // Neither the original nor its picture is left: the display copy is the best
            // there is, and sizes it down for the new layout.
            pixelSources[i] = joinPath(m_plan.galleryFolder, entry->outcome.displayFile);
            identities[i] = entry->source;
        } else if (!source.empty()) {
            pixelSources[i] = source;
            identities[i] = *identity;
        } else {
            missing.push_back(request.name);
            continue;
        }
        // The outcome stays empty until the processor has made the copies.
        sets[i] = WebCopySet{{}, source, false, {}, 0};
        toMake.push_back(i);
    }
    // Without a recorded folder this is a new run, so missing pictures can only have gone during
    // the run.
    if (!missing.empty() && m_plan.recordedSourceFolder.empty()) {
        // A new run listed these pictures a moment ago: they went while it was running.
        std::string folder = sourceFolderOfMissing(requests, missing);
        const std::string problem = std::to_string(missing.size()) +
                                    (missing.size() == 1 ? " picture was" : " pictures were") +
                                    " moved or removed while the run was reading them (" +
                                    fewNames(missing) + ")";
        throw RunError("In \"" + folder + "\", " + problem +
                           "; nothing was changed. Run again once the folder holds the pictures "
                           "to publish.",
                       folder, problem);
    }
    // In a modify run, the missing pictures have neither a cache entry with copies nor a source.
    if (!missing.empty()) {
        const std::string where =
            m_plan.recordedSourceFolder.empty()
                ? std::string()
                : " nor in the pictures' folder \"" + m_plan.recordedSourceFolder + "\"";
        const std::string problem = "holds no copies of " + std::to_string(missing.size()) +
                                    (missing.size() == 1 ? " picture (" : " pictures (") +
                                    fewNames(missing) + ")";
        throw RunError("The gallery \"" + m_plan.galleryFolder + "\" " + problem +
                           ", and they are not in the gallery" + where +
                           ". Run generate again with the pictures' folder.",
                       m_plan.galleryFolder, problem);
    }

    std::vector<std::string> newStems(requests.size());
    for (const std::size_t i : toMake) {
        // Stems are picked in request order, so an earlier request keeps the plainer stem.
        newStems[i] = uniqueCopyStem(requests[i].name, stems);
    }
    // makeClips may take unreadable clips out of toMake and points the remaining clips' sources at
    // their posters, so the jobs must be built after it runs.
    makeClips(requests, toMake, newStems, stems, pixelSources, sets);

    std::vector<PictureJob> jobs;
    for (const std::size_t i : toMake) {
        const std::string& stem = newStems[i];
        PictureJob job;
        job.sourcePath = pixelSources[i];
        // The processor writes into scratch paths in the staging area; the results are placed
        // under gallery-relative names below.
        job.displayStem = m_staging.scratch(std::string(galleryFiles::kDisplayFolder) + "/" + stem);
        job.thumbStem = m_staging.scratch(std::string(galleryFiles::kThumbFolder) + "/" + stem);
        job.thumb2xStem = m_staging.scratch(std::string(galleryFiles::kThumb2xFolder) + "/" + stem);
        job.displayLongEdge = edge;
        job.thumbWidth = box.width;
        job.thumbHeight = box.height;
        job.maxPixels = m_plan.maxPixels;
        job.displayFormat = m_plan.displayFormat;
        job.thumbFormat = kThumbnailFormat;
        job.displayWidths.assign(std::begin(kNarrowerDisplayWidths),
                                 std::end(kNarrowerDisplayWidths));
        jobs.push_back(std::move(job));
    }
    // Reused pictures count as already done: with 10 requests and 3 to make, progress starts at
    // progressBefore + 7.
    const int reused = static_cast<int>(requests.size() - toMake.size());
    const int before = m_plan.progressBefore + reused;
    const int overall = m_plan.progressTotal > 0 ? m_plan.progressTotal : 0;
    const std::vector<PictureOutcome> made = m_processor.process(jobs, [&](int done, int total) {
        // Without an overall total, the total is this album's reused pictures plus the jobs, e.g.
        // 7 + 3 = 10.
        m_host.webCopiesMade(before + done, overall > 0 ? overall : reused + total);
        // The processor says how many, not which: the latest job done is near enough for
        // a preview that follows the run.
        if (done > 0 && static_cast<std::size_t>(done) <= jobs.size()) {
            m_host.pictureMade(jobs[static_cast<std::size_t>(done) - 1].sourcePath);
        }
        // A stop request is checked after each finished job.
        stopIfRequested(m_host);
    });

    for (std::size_t j = 0; j < toMake.size(); ++j) {
        const std::size_t i = toMake[j];
        // made is indexed like jobs, that is by position in toMake.
        PictureOutcome outcome = made[j];
        if (!outcome.ok) {
            if (sets[i] && !sets[i]->clipFile.empty()) {
                // The clip web copy made for a poster that failed is deleted, since the clip is
                // left out.
                std::remove(sets[i]->clipFile.c_str());
            }
            m_leftOut.push_back({requests[i].shownName,
                                 outcome.failure == PictureFailure::TooLarge
                                     ? LeftOutReason::TooLarge
                                     : LeftOutReason::NotPicture,
                                 outcome.error});
            sets[i].reset();
            continue;
        }
        const auto place = [&](const char* folder, std::string& file) {
            if (!file.empty()) {
                // The processor's output path becomes folder/filename, relative to the gallery,
                // before it is staged.
                file = std::string(folder) + "/" + extractFileName(file);
                m_staging.stage(file);
            }
        };
        place(galleryFiles::kDisplayFolder, outcome.displayFile);
        for (SizedCopy& copy : outcome.narrowerDisplays) {
            place(galleryFiles::kDisplayFolder, copy.file);
        }
        place(galleryFiles::kThumbFolder, outcome.thumbFile);
        place(galleryFiles::kThumb2xFolder, outcome.thumb2xFile);
        place(galleryFiles::kDisplayFolder, sets[i]->clipFile);
        sets[i]->outcome = outcome;
    }
    for (const std::size_t i : toMake) {
        // A poster is made into copies and no longer needed.
        if (sets[i] && !sets[i]->clipFile.empty()) {
            // For a clip, pixelSources holds its poster frame, which is deleted once its copies
            // exist.
            std::remove(pixelSources[i].c_str());
        }
    }

    // Only the pictures of this run stay in the cache.
    WebCopyCache current;
    // Pictures that were left out get no cache line, so the next run makes them again.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!sets[i]) {
            continue;
        }
        const PictureOutcome& outcome = sets[i]->outcome;
        current.put(requests[i].name, {identities[i], edge, box.width, box.height, recipe, outcome,
                                       sets[i]->clipFile, sets[i]->clipSeconds});
        for (const SizedCopy& copy : outcome.narrowerDisplays) {
            m_published.insert(copy.file);
        }
        for (const std::string* file :
             {&outcome.displayFile, &outcome.thumbFile, &outcome.thumb2xFile,
              static_cast<const std::string*>(&sets[i]->clipFile)}) {
            if (!file->empty()) {
                m_published.insert(*file);
            }
        }
    }
    // The cache is staged like the copies and listed as published, so it stays with them.
    writeNewFile(m_staging.stage(cacheName), current.text());
    m_published.insert(cacheName);
    return sets;
}

} // namespace vistrel
