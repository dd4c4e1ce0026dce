#include "common/run_error.h"
#include "decode_cost.h"
#include "encoded_copy.h"
#include "make/picture_processor.h"
#include "parallel_jobs.h"
#include "picture_file.h"
#include "picture_fit.h"
#include "source_picture.h"
#include "vips_warning_log.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vips/vips8>

namespace vistrel {

namespace {

using vips::VImage;

struct Box {
    int width;
    int height;
};

void startVips() {
    static std::once_flag started;
    std::call_once(started, [] {
        if (VIPS_INIT("vistrel") != 0) {
            const std::string reason = vips_error_buffer();
            vips_error_clear();
            throw RunError("Cannot start the picture library: " + reason, "", reason);
        }
        // Every picture is read once, so cached operations would only hold memory and
        // open files.
        vips_cache_set_max(0);
        // Pictures already run side by side, one per core; more threads inside each
        // picture only compete with them.
        vips_concurrency_set(1);
        // A picture's buffers of 128 kB and more are mapped and unmapped whole. glibc
        // would otherwise raise that threshold after the first large buffer is freed and
        // serve the next ones from its heap, which keeps what one picture freed on top of
        // what the next one takes.
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        routeVipsWarnings();
        // libvips' worker threads are ended with the program, before anything that runs at
        // exit looks at the threads still alive (the sanitizers' leak checker does).
        std::atexit([] { vips_shutdown(); });
    });
}

// The libvips error text as one line. The error buffer is shared by all threads, so it is
// emptied after each failure lest the next picture's error repeat this one.
std::string vipsReason(const vips::VError& error) {
    std::string text = error.what();
    vips_error_clear();
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text.empty() ? "unknown picture format or damaged file" : text;
}

// The header claims more pixels than the job allows, or more than the memory budget can hold.
class PictureTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest scale at which the picture fits the box, never above 1.
double fitScale(int width, int height, Box box) {
    return std::min(
        {1.0, static_cast<double>(box.width) / width, static_cast<double>(box.height) / height});
}

// Thumbnails are shrunk from the display copy in memory, with a kernel cheaper than the
// display copy's Lanczos3 that thumbnails of their size cannot tell from it.
constexpr VipsKernel kThumbnailKernel = VIPS_KERNEL_CUBIC;

// The narrower display copies are shrunk from the display copy in memory rather than from
// the original, with Lanczos3 again: against one made from the original the SSIM is 0.997 on
// smooth pictures and 0.988 on ones of heavy sensor grain (bench/thumbnail_kernel_ssim
// --widths), for 18 ms rather than a second decode.
constexpr VipsKernel kNarrowerKernel = VIPS_KERNEL_LANCZOS3;

// The kind a still copy is written as: the format asked for, but a JPEG's transparency
// goes into a PNG, which keeps it.
CopyKind stillKind(WebFormat format, bool transparent) {
    switch (format) {
    case WebFormat::Webp:
        return CopyKind::WebP;
    case WebFormat::Avif:
        return CopyKind::Avif;
    case WebFormat::Jpeg:
        break;
    }
    return transparent ? CopyKind::Png : CopyKind::Jpeg;
}

// An animation stays one: WebP when asked for, else the kind it came as, since JPEG has
// no frames and libvips 8.14 writes no animated AVIF.
CopyKind animatedKind(WebFormat format, CopyKind source) {
    return format == WebFormat::Webp ? CopyKind::WebP : source;
}

// Shrinks a decoded picture to fit the box; a smaller one is left as it is.
VImage fitImage(const VImage& image, Box box, VipsKernel kernel) {
    return shrunkToFit(image, box.width, box.height, kernel);
}

bool hasTransparency(const VImage& image) {
    if (!image.has_alpha()) {
        return false;
    }
    const double opaque = image.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0;
    return image.extract_band(image.bands() - 1).min() < opaque;
}

std::string megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + 500'000) / 1'000'000) + " MB";
}

std::string pixelSizeText(int width, int height, int frames) {
    std::string text = std::to_string(width) + " x " + std::to_string(height);
    return frames > 1 ? text + " x " + std::to_string(frames) + " frames" : text;
}

// Refuses a picture whose header claims more than limit pixels over the frames decoded.
void checkPixels(int width, int height, int frames, long long limit) {
    const long long pixels = static_cast<long long>(width) * height;
    if (limit > 0 && (pixels > limit || frames > limit / std::max(1LL, pixels))) {
        throw PictureTooLarge("Too large: " + pixelSizeText(width, height, frames) +
                              " pixels, more than the " + std::to_string(limit) + " allowed");
    }
}

// One web copy, decoded and encoded in memory, not yet written.
struct Copy {
    std::string path;
    EncodedCopy encoded;
};

class PictureWork {
public:
    PictureWork(const PictureJob& job, std::shared_ptr<VipsWarningLog> log)
        : m_job(job), m_log(std::move(log)) {}

    // Reads the file and its header, refuses what the job's limit does not allow, and
    // grows share to what making the copies takes. Runs under the budget's admission.
    void admit(MemoryBudget& budget, MemoryBudget::Reservation& share) {
        const PictureFile file(m_job.sourcePath);
        if (m_job.maxPixels > 0 && file.size() > budget.total()) {
            throw PictureTooLarge("Too large: the file holds " + megabytes(file.size()) +
                                  ", more than the " + megabytes(budget.total()) +
                                  " a picture may take");
        }
        share.growTo(file.size());
        m_source.emplace(file);
        if (const auto claimed = m_source->claimedShape(m_job.displayLongEdge)) {
            admitShape(*claimed, budget, share);
        }
        m_source->readHeader();
        admitShape(m_source->decodeShape(m_job.displayLongEdge), budget, share);
    }

    // Decodes and encodes every copy; any libvips failure here means the picture could not
    // be read, and nothing has been written yet.
    void prepare(PictureOutcome& outcome) {
        const VImage& header = m_source->header();
        const std::optional<CopyKind> animation = m_source->animationKind();
        const bool swapped = vips_image_get_orientation_swap(header.get_image()) != 0;
        outcome.width = swapped ? header.height() : header.width();
        outcome.height = swapped ? header.width() : header.height();
        const Box display{m_job.displayLongEdge, m_job.displayLongEdge};
        const Box thumb{m_job.thumbWidth, m_job.thumbHeight};
        const Box thumb2x{2 * m_job.thumbWidth, 2 * m_job.thumbHeight};
        if (animation) {
            // Each copy is decoded anew, and its frames let go before the next, rather than
            // holding every frame in memory.
            const CopyKind displayKind = animatedKind(m_job.displayFormat, *animation);
            add(fitted(display, true), displayKind, m_job.displayStem, outcome.displayFile,
                outcome.displayWidth, outcome.displayHeight);
            for (const int width : narrowerWidths(outcome.displayWidth)) {
                SizedCopy& copy = outcome.narrowerDisplays.emplace_back();
                add(fitted({width, outcome.displayHeight}, true), displayKind, narrowerStem(width),
                    copy.file, copy.width, copy.height);
            }
            const CopyKind thumbKind = animatedKind(m_job.thumbFormat, *animation);
            add(fitted(thumb2x, true), thumbKind, m_job.thumb2xStem, outcome.thumb2xFile,
                outcome.thumb2xWidth, outcome.thumb2xHeight);
            add(fitted(thumb, true), thumbKind, m_job.thumbStem, outcome.thumbFile,
                outcome.thumbWidth, outcome.thumbHeight);
            return;
        }
        // Decoded once, at the larger of the display copy and the 2x thumbnail, and shrunk
        // from memory for the other copies; the 1x thumbnail from the 2x one, the smallest
        // that is large enough.
        const bool displayLarger = fitScale(outcome.width, outcome.height, display) >=
                                   fitScale(outcome.width, outcome.height, thumb2x);
        const VImage working = fitted(displayLarger ? display : thumb2x, false).copy_memory();
        const bool transparent = hasTransparency(working);
        const CopyKind displayKind = stillKind(m_job.displayFormat, transparent);
        const CopyKind thumbKind = stillKind(m_job.thumbFormat, transparent);
        const VImage thumb2xCopy =
            displayLarger ? fitImage(working, thumb2x, kThumbnailKernel).copy_memory() : working;
        const VImage displayCopy =
            displayLarger ? working : fitImage(working, display, VIPS_KERNEL_LANCZOS3);
        add(displayCopy, displayKind, m_job.displayStem, outcome.displayFile, outcome.displayWidth,
            outcome.displayHeight);
        for (const int width : narrowerWidths(outcome.displayWidth)) {
            SizedCopy& copy = outcome.narrowerDisplays.emplace_back();
            add(fitImage(displayCopy, {width, displayCopy.height()}, kNarrowerKernel), displayKind,
                narrowerStem(width), copy.file, copy.width, copy.height);
        }
        add(thumb2xCopy, thumbKind, m_job.thumb2xStem, outcome.thumb2xFile, outcome.thumb2xWidth,
            outcome.thumb2xHeight);
        add(fitImage(thumb2xCopy, thumb, kThumbnailKernel), thumbKind, m_job.thumbStem,
            outcome.thumbFile, outcome.thumbWidth, outcome.thumbHeight);
    }

    void write() const {
        for (const Copy& copy : m_copies) {
            copy.encoded.writeTo(copy.path);
        }
    }

private:
    // Refuses a picture of this shape beyond the job's pixel limit or, under a limit, beyond
    // the budget; else grows share to what it takes.
    void admitShape(const DecodeShape& shape, MemoryBudget& budget,
                    MemoryBudget::Reservation& share) const {
        checkPixels(shape.width, shape.height, shape.frames, m_job.maxPixels);
        const std::uint64_t cost = decodeCost(shape);
        if (m_job.maxPixels > 0 && cost > budget.total()) {
            throw PictureTooLarge("Too large: making copies of " +
                                  pixelSizeText(shape.width, shape.height, shape.frames) +
                                  " pixels of this kind takes about " + megabytes(cost) +
                                  ", more than the " + megabytes(budget.total()) + " allowed");
        }
        share.growTo(cost);
    }

    // The source decoded to fit the box; its warnings go to this picture's log.
    VImage fitted(Box box, bool allFrames) const {
        return reportingTo(m_source->fitted(box.width, box.height, allFrames), m_log);
    }

    // The job's narrower display widths below the display copy's, narrowest first.
    std::vector<int> narrowerWidths(int displayWidth) const {
        std::vector<int> widths;
        std::copy_if(m_job.displayWidths.begin(), m_job.displayWidths.end(),
                     std::back_inserter(widths),
                     [&](int width) { return width > 0 && width < displayWidth; });
        std::sort(widths.begin(), widths.end());
        widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
        return widths;
    }

    std::string narrowerStem(int width) const {
        return m_job.displayStem + "-" + std::to_string(width);
    }

    void add(const VImage& image, CopyKind kind, const std::string& stem, std::string& file,
             int& width, int& height) {
        file = stem + extensionOf(kind);
        width = image.width();
        height = vips_image_get_page_height(image.get_image());
        m_copies.push_back({file, EncodedCopy(image, kind)});
    }

    const PictureJob& m_job;
    std::shared_ptr<VipsWarningLog> m_log;
    std::optional<SourcePicture> m_source;
    std::vector<Copy> m_copies;
};

PictureOutcome makeCopies(const PictureJob& job, MemoryBudget& budget,
                          MemoryBudget::Reservation& share) {
    PictureOutcome outcome;
    const auto log = std::make_shared<VipsWarningLog>();
    const VipsWarningScope scope(log.get());
    PictureWork work(job, log);
    try {
        {
            const auto admission = budget.admission();
            work.admit(budget, share);
        }
        work.prepare(outcome);
    } catch (const vips::VError& error) {
        outcome = {};
        outcome.failure = PictureFailure::NotPicture;
        outcome.error = vipsReason(error);
    } catch (const UnreadablePicture& error) {
        outcome = {};
        outcome.failure = PictureFailure::NotPicture;
        outcome.error = error.what();
    } catch (const PictureTooLarge& error) {
        outcome = {};
        outcome.failure = PictureFailure::TooLarge;
        outcome.error = error.what();
    }
    if (outcome.failure == PictureFailure::None) {
        // The loaders that warn repeat libvips' error buffer, which all threads share: left
        // full, it would lend this picture's complaints to the next one.
        vips_error_clear();
        work.write();
        outcome.ok = true;
    }
    outcome.warnings = log->lines();
    return outcome;
}

PictureOutcome processPicture(const PictureJob& job, MemoryBudget& budget) {
    MemoryBudget::Reservation share(budget);
    return makeCopies(job, budget, share);
}

void checkJob(const PictureJob& job) {
    if (job.displayLongEdge <= 0 || job.thumbWidth <= 0 || job.thumbHeight <= 0 ||
        job.maxPixels < 0) {
        throw std::invalid_argument(
            "picture job for \"" + job.sourcePath +
            "\" has an empty display size or thumbnail box, or a negative pixel limit");
    }
}

class VipsPictureProcessor : public PictureProcessor {
public:
    VipsPictureProcessor(int threads, std::uint64_t memoryBudget)
        : m_threads(threads), m_budget(memoryBudget) {
        startVips();
    }

    std::vector<PictureOutcome>
    process(const std::vector<PictureJob>& jobs,
            const std::function<void(int done, int total)>& progress) override {
        std::for_each(jobs.begin(), jobs.end(), checkJob);
        std::vector<PictureOutcome> outcomes(jobs.size());
        runInParallel(
            jobs.size(), m_threads,
            [&](std::size_t index) { outcomes[index] = processPicture(jobs[index], m_budget); },
            // libvips keeps buffers for each thread that used it.
            [] { vips_thread_shutdown(); }, progress);
        return outcomes;
    }

    std::optional<std::pair<int, int>> pixelSize(const std::string& path) override {
        // Whatever libvips says of a copy that no longer reads is of no use to anyone.
        const VipsWarningScope quiet(nullptr);
        try {
            const PictureFile file(path);
            const VImage header =
                VImage::new_from_source(vips::VSource::new_from_descriptor(file.descriptor()), "",
                                        VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
            return std::make_pair(header.width(), vips_image_get_page_height(header.get_image()));
        } catch (const vips::VError&) {
            vips_error_clear();
        } catch (const UnreadablePicture&) {
        }
        return std::nullopt;
    }

private:
    int m_threads;
    MemoryBudget m_budget;
};

} // namespace

std::unique_ptr<PictureProcessor> makeVipsPictureProcessor(int threads,
                                                           std::uint64_t memoryBudget) {
    return std::make_unique<VipsPictureProcessor>(threads, memoryBudget);
}

} // namespace vistrel
