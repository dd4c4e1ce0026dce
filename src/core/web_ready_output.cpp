/*
 * Builds a web-ready gallery in the staging area. For each placed picture it either reuses copies
 * an earlier run made or has the picture processor make a display copy and two thumbnails, stages
 * the files under web/ and thumbs/, and writes the refreshed cache. It then writes one page per
 * group of pictures and a table of contents as page 0. Names kept from the cache are reserved
 * before any new stem is handed out, and the processor's outcomes are matched back to pictures in
 * job order. write returns the number of picture pages.
 */
#include "web_ready_output.h"

#include "file_operations.h"
#include "generation_settings.h"
#include "page_layout.h"
#include "path_helpers.h"
#include "picture_processor.h"
#include "run_error.h"
#include "run_host.h"
#include "run_state.h"
#include "run_stop.h"
#include "web_copy_cache.h"
#include "web_page_writer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace vistrel {

namespace {

constexpr char kDisplayFolder[] = "web";
constexpr char kThumbFolder[] = "thumbs";

// A name's stem, unique among the stems given before: a.jpg and a.jpeg would both be "a".
std::string uniqueStem(const std::string& name, std::set<std::string>& used) {
    const auto point = name.rfind('.');
    // A name like ".hidden", whose only point is its first character, keeps the whole name as its
    // stem.
    std::string stem = point == std::string::npos || point == 0 ? name : name.substr(0, point);
    std::string candidate = stem;
    // insert fails while the name is taken: "a.jpg", "a.jpeg", "a.png" give "a", "a-1", "a-2".
    for (int number = 1; !used.insert(candidate).second; ++number) {
        candidate = stem + "-" + std::to_string(number);
    }
    return candidate;
}

// The picture's own proportions filling the box as far as they allow, at least a pixel.
std::pair<int, int> fittedSize(int width, int height, PictureBox box) {
    // A picture of unknown size takes the whole box.
    if (width <= 0 || height <= 0) {
        return {box.width, box.height};
    }
    // Not capped at 1, so a small picture is scaled up to the box: 3000×4000 in a 200×150 box
    // gives min(0.067, 0.0375) = 0.0375 and so 113×150.
    const double factor =
        std::min(static_cast<double>(box.width) / width, static_cast<double>(box.height) / height);
    return {std::max(1, static_cast<int>(std::lround(width * factor))),
            std::max(1, static_cast<int>(std::lround(height * factor)))};
}

// The name of a staged file inside its folder, from the path the processor wrote.
std::string inFolder(const char* folder, const std::string& path) {
    return std::string(folder) + "/" + extractFileName(path);
}

} // namespace

WebReadyOutput::WebReadyOutput(const GenerationSettings& settings, RunHost& host,
                               RunOutputs& outputs, PictureProcessor& processor)
    : m_settings(settings), m_host(host), m_outputs(outputs), m_processor(processor) {}

int WebReadyOutput::write() {
    // Settings left unset fall back to two pictures a page, scale 1 and a 1×1 box.
    const PageLayout layout = m_settings.picturesPerPage().value_or(PageLayout::Two);
    const PictureBox box =
        scaledPictureBox(layout, m_settings.scale().value_or(1.0)).value_or(PictureBox{1, 1});
    StagingArea& staging = m_outputs.staging;
    const std::vector<PlacedPicture>& placed = m_outputs.placed;

    staging.stageFolder(kDisplayFolder);
    staging.stageFolder(kThumbFolder);
    // Pictures an earlier run made copies of, unchanged since, keep them; their names are
    // taken before new copies are named.
    WebCopyCache cache;
    const std::string cacheName = WebCopyCache::fileName(m_settings.filePrefix());
    cache.load(joinPath(m_outputs.galleryFolder, cacheName));
    std::vector<PictureJob> wanted;
    std::vector<std::optional<PictureOutcome>> kept;
    std::set<std::string> stems;
    for (const PlacedPicture& picture : placed) {
        // Stems stay empty for now; the cache key ignores them, and only pictures that must be
        // made get stems below.
        wanted.push_back(
            {picture.sourcePath, "", "", m_settings.displaySize(), box.width, box.height});
        kept.push_back(cache.find(wanted.back(), m_outputs.galleryFolder));
        if (kept.back()) {
            stems.insert(uniqueStem(kept.back()->displayFile, stems));
        }
    }
    std::vector<PictureJob> jobs;
    // A second pass, so that every stem kept from the cache is reserved before any new copy is
    // named and none can take a kept copy's name.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!kept[i]) {
            const std::string stem = uniqueStem(placed[i].name, stems);
            wanted[i].displayStem = staging.scratch(std::string(kDisplayFolder) + "/" + stem);
            wanted[i].thumbStem = staging.scratch(std::string(kThumbFolder) + "/" + stem);
            jobs.push_back(wanted[i]);
        }
    }
    const std::vector<PictureOutcome> made = m_processor.process(jobs, [this](int done, int total) {
        m_host.webCopiesMade(done, total);
        stopIfRequested(m_host);
    });
    std::vector<PictureOutcome> outcomes;
    // made follows jobs, which hold just the uncached pictures in placement order, so next
    // advances only on those: kept = [yes, no, yes, no] takes cache, made[0], cache, made[1].
    for (std::size_t i = 0, next = 0; i < placed.size(); ++i) {
        outcomes.push_back(kept[i] ? *kept[i] : made[next++]);
        // Every outcome is added again; entries loaded for pictures no longer placed stay in the
        // written cache too.
        cache.add(wanted[i], outcomes.back());
    }
    writeNewFile(staging.stage(cacheName), cache.text());

    std::vector<WebPicture> pictures;
    std::vector<WebTocEntry> entries;
    const int perPage = static_cast<int>(layout);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PlacedPicture& picture = placed[i];
        const PictureOutcome& outcome = outcomes[i];
        WebPicture web;
        if (outcome.ok) {
            // Kept copies are already in the gallery, so only newly made files are staged; an
            // empty 2x name is skipped.
            for (const std::string* file :
                 kept[i] ? std::vector<const std::string*>()
                         : std::vector<const std::string*>{&outcome.displayFile, &outcome.thumbFile,
                                                           &outcome.thumb2xFile}) {
                if (!file->empty()) {
                    staging.stage(inFolder(
                        file == &outcome.displayFile ? kDisplayFolder : kThumbFolder, *file));
                }
            }
            web.thumb = inFolder(kThumbFolder, outcome.thumbFile);
            web.thumb2x =
                outcome.thumb2xFile.empty() ? "" : inFolder(kThumbFolder, outcome.thumb2xFile);
            web.display = inFolder(kDisplayFolder, outcome.displayFile);
            std::tie(web.width, web.height) = fittedSize(outcome.width, outcome.height, box);
            if (m_settings.publishOriginals()) {
                web.original = picture.name;
            } else {
                // A decoded picture's original is unstaged unless originals are published; an
                // undecodable one keeps it, since its page shows the original itself.
                staging.unstage(picture.name);
            }
        } else {
            // A picture the decoder cannot read is shown as it is, like a classic page does.
            ++m_undecodable;
            web.thumb = web.display = web.original = picture.name;
            web.width = box.width;
            web.height = box.height;
        }
        web.captionHtml = picture.captionHtml;
        web.altText = picture.captionText;
        web.link = picture.link;
        entries.push_back({web.thumb, web.thumb2x, web.width, web.height, web.captionHtml,
                           web.altText, static_cast<int>(i) / perPage + 1});
        pictures.push_back(std::move(web));
    }

    // Rounded up: five pictures at two a page make three pages.
    const int pageCount = (static_cast<int>(pictures.size()) + perPage - 1) / perPage;
    WebPageInfo info{m_settings.pageTitle(),
                     m_settings.textColor(),
                     "Image2.jpg",
                     0,
                     pageCount,
                     m_settings.filePrefix(),
                     layout};
    for (int page = 1; page <= pageCount; ++page) {
        const auto first = pictures.begin() + (page - 1) * perPage;
        const auto last =
            pictures.begin() +
            std::min<std::ptrdiff_t>(page * perPage, static_cast<std::ptrdiff_t>(pictures.size()));
        info.pageNumber = page;
        writeNewFile(staging.stage(webPageFileName(info.prefix, page)),
                     webGalleryPage(info, std::vector<WebPicture>(first, last)));
    }
    // Classic pages the run wrote past the last web page have no place in this gallery.
    for (int page = pageCount + 1; page <= m_outputs.pagesWritten; ++page) {
        staging.unstage(webPageFileName(info.prefix, page));
    }
    // Page number 0 names the table of contents file.
    info.pageNumber = 0;
    writeNewFile(staging.stage(webPageFileName(info.prefix, 0)), webTocPage(info, entries));
    return pageCount;
}

} // namespace vistrel
