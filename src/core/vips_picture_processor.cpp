#include "file_operations.h"
#include "parallel_jobs.h"
#include "picture_processor.h"
#include "run_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <unistd.h>
#include <vips/vips8>

namespace vistrel {

namespace {

using vips::VImage;

enum class OutputKind { Jpeg, Png, Gif };

struct Box {
    int width;
    int height;
};

struct Encoded {
    std::unique_ptr<void, decltype(&g_free)> data{nullptr, g_free};
    std::size_t size = 0;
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

// The picture file could not be read; like a picture that does not decode, it fails alone.
class UnreadablePicture : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture file's bytes, read whole. libvips gets the bytes rather than the file name: it
// would read a "[...]" at the end of a name as load options, and some loaders, BMP's among
// them, take no stream.
class PictureBytes {
public:
    explicit PictureBytes(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        int errorNumber = fd < 0 ? errno : 0;
        char buffer[1 << 16];
        while (errorNumber == 0) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                m_bytes.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                errorNumber = errno;
            }
        }
        if (fd >= 0) {
            ::close(fd);
        }
        if (errorNumber != 0) {
            throw UnreadablePicture(std::string("Cannot read the file: ") +
                                    std::strerror(errorNumber));
        }
        m_blob.reset(vips_blob_new(nullptr, m_bytes.data(), m_bytes.size()));
    }

    // The first frame's header only; nothing is decoded yet.
    VImage header() const {
        return VImage::new_from_buffer(m_bytes.data(), m_bytes.size(), "",
                                       VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    }

    // Decoded, turned upright and shrunk to fit the box, in sRGB. Shrinking while decoding
    // lets a JPEG skip most of its pixels. A picture without a profile is taken as sRGB
    // already: a colour transform of it would cost more than the shrinking and change
    // nothing.
    VImage fitted(Box box, bool allFrames, bool hasProfile) const {
        auto* options = VImage::option()
                            ->set("height", box.height)
                            ->set("size", VIPS_SIZE_DOWN)
                            ->set("option_string", allFrames ? "n=-1" : "");
        if (hasProfile) {
            options->set("export_profile", "srgb");
        }
        return VImage::thumbnail_buffer(m_blob.get(), box.width, options);
    }

private:
    struct BlobRelease {
        void operator()(VipsBlob* blob) const { vips_area_unref(VIPS_AREA(blob)); }
    };

    std::string m_bytes;
    std::unique_ptr<VipsBlob, BlobRelease> m_blob;
};

bool hasField(const VImage& image, const char* name) {
    return image.get_typeof(name) != 0;
}

// The largest scale at which the picture fits the box, never above 1.
double fitScale(int width, int height, Box box) {
    return std::min(
        {1.0, static_cast<double>(box.width) / width, static_cast<double>(box.height) / height});
}

// Shrinks a decoded picture to fit the box; a smaller one is left as it is.
VImage fitImage(const VImage& image, Box box) {
    return image.thumbnail_image(
        box.width, VImage::option()->set("height", box.height)->set("size", VIPS_SIZE_DOWN));
}

// Drops every piece of metadata the web copies must not carry, keeping the animation's
// timing and, when there are any, the EXIF copyright and artist. Those two are kept
// together with the original EXIF block: libvips then writes back exactly their bytes and
// removes every EXIF entry whose field is gone.
VImage withoutPrivateData(const VImage& image, bool& keepsExif) {
    static const std::set<std::string> kept = {"page-height", "delay", "loop", "gif-delay",
                                               "gif-loop"};
    static const std::set<std::string> exifKept = {"exif-data", "exif-ifd0-Copyright",
                                                   "exif-ifd0-Artist"};
    keepsExif = hasField(image, "exif-data") &&
                (hasField(image, "exif-ifd0-Copyright") || hasField(image, "exif-ifd0-Artist"));
    VImage clean = image.copy();
    char** fields = vips_image_get_fields(clean.get_image());
    for (char** field = fields; *field != nullptr; ++field) {
        if (kept.count(*field) == 0 && !(keepsExif && exifKept.count(*field) != 0)) {
            // Fails harmlessly for the fixed header fields such as width.
            clean.remove(*field);
        }
        g_free(*field);
    }
    g_free(fields);
    return clean;
}

bool hasTransparency(const VImage& image) {
    if (!image.has_alpha()) {
        return false;
    }
    const double opaque = image.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0;
    return image.extract_band(image.bands() - 1).min() < opaque;
}

const char* extensionOf(OutputKind kind) {
    switch (kind) {
    case OutputKind::Png:
        return ".png";
    case OutputKind::Gif:
        return ".gif";
    case OutputKind::Jpeg:
        break;
    }
    return ".jpg";
}

Encoded encode(VImage image, OutputKind kind, bool keepsExif) {
    Encoded encoded;
    void* data = nullptr;
    auto* options = VImage::option()->set("strip", !keepsExif);
    if (kind == OutputKind::Jpeg) {
        if (image.has_alpha()) {
            image = image.flatten(VImage::option()->set("background", std::vector<double>{255}));
        }
        options->set("Q", 82)->set("optimize_coding", true);
    }
    image.write_to_buffer(extensionOf(kind), &data, &encoded.size, options);
    encoded.data.reset(data);
    return encoded;
}

// Writes the bytes to a new file; a partly written file is removed again.
void writeNewFile(const std::string& path, const Encoded& encoded) {
    const int fd = createNewFile(path);
    const auto* bytes = static_cast<const char*>(encoded.data.get());
    std::size_t done = 0;
    int errorNumber = 0;
    while (done < encoded.size && errorNumber == 0) {
        const ssize_t put = ::write(fd, bytes + done, encoded.size - done);
        if (put >= 0) {
            done += static_cast<std::size_t>(put);
        } else if (errno != EINTR) {
            errorNumber = errno;
        }
    }
    if (::close(fd) != 0 && errorNumber == 0) {
        errorNumber = errno;
    }
    if (errorNumber != 0) {
        ::unlink(path.c_str());
        const std::string reason = std::strerror(errorNumber);
        throw RunError("Cannot write \"" + path + "\": " + reason, path, reason, errorNumber);
    }
}

// One web copy, decoded and encoded in memory, not yet written.
struct Copy {
    std::string path;
    Encoded encoded;
};

class PictureWork {
public:
    explicit PictureWork(const PictureJob& job) : m_job(job), m_bytes(job.sourcePath) {}

    // Decodes and encodes every copy; any libvips failure here means the picture could not
    // be read, and nothing has been written yet.
    void prepare(PictureOutcome& outcome) {
        const VImage header = m_bytes.header();
        const bool swapped = vips_image_get_orientation_swap(header.get_image()) != 0;
        outcome.width = swapped ? header.height() : header.width();
        outcome.height = swapped ? header.width() : header.height();
        const bool animated = hasField(header, "n-pages") && header.get_int("n-pages") > 1 &&
                              hasField(header, "vips-loader") &&
                              std::string(header.get_string("vips-loader")).starts_with("gif");
        const Box display{m_job.displayLongEdge, m_job.displayLongEdge};
        const Box thumb{m_job.thumbWidth, m_job.thumbHeight};
        const Box thumb2x{2 * m_job.thumbWidth, 2 * m_job.thumbHeight};
        const bool hasProfile = hasField(header, "icc-profile-data");
        VImage displayCopy;
        VImage thumb2xCopy;
        VImage thumbCopy;
        if (animated) {
            // Each copy is decoded anew rather than holding every frame in memory.
            m_kind = OutputKind::Gif;
            displayCopy = m_bytes.fitted(display, true, hasProfile);
            thumb2xCopy = m_bytes.fitted(thumb2x, true, hasProfile);
            thumbCopy = m_bytes.fitted(thumb, true, hasProfile);
        } else {
            // Decoded once, at the larger of the display copy and the 2x thumbnail, and
            // shrunk from memory for the other copies; the 1x thumbnail from the 2x one, the
            // smallest that is large enough.
            const bool displayLarger = fitScale(outcome.width, outcome.height, display) >=
                                       fitScale(outcome.width, outcome.height, thumb2x);
            const VImage working =
                m_bytes.fitted(displayLarger ? display : thumb2x, false, hasProfile).copy_memory();
            m_kind = hasTransparency(working) ? OutputKind::Png : OutputKind::Jpeg;
            displayCopy = displayLarger ? working : fitImage(working, display);
            thumb2xCopy = displayLarger ? fitImage(working, thumb2x).copy_memory() : working;
            thumbCopy = fitImage(thumb2xCopy, thumb);
        }
        add(displayCopy, m_job.displayStem, outcome.displayFile, outcome.displayWidth,
            outcome.displayHeight);
        add(thumb2xCopy, m_job.thumb2xStem, outcome.thumb2xFile, outcome.thumb2xWidth,
            outcome.thumb2xHeight);
        add(thumbCopy, m_job.thumbStem, outcome.thumbFile, outcome.thumbWidth, outcome.thumbHeight);
    }

    void write() const {
        for (const Copy& copy : m_copies) {
            writeNewFile(copy.path, copy.encoded);
        }
    }

private:
    void add(const VImage& image, const std::string& stem, std::string& file, int& width,
             int& height) {
        bool keepsExif = false;
        const VImage clean = withoutPrivateData(image, keepsExif);
        file = stem + extensionOf(m_kind);
        width = clean.width();
        height = vips_image_get_page_height(clean.get_image());
        m_copies.push_back({file, encode(clean, m_kind, keepsExif)});
    }

    const PictureJob& m_job;
    PictureBytes m_bytes;
    OutputKind m_kind = OutputKind::Jpeg;
    std::vector<Copy> m_copies;
};

PictureOutcome failedOutcome(const std::string& error) {
    PictureOutcome outcome;
    outcome.error = error;
    return outcome;
}

PictureOutcome processPicture(const PictureJob& job) {
    PictureOutcome outcome;
    std::optional<PictureWork> work;
    try {
        work.emplace(job);
        work->prepare(outcome);
    } catch (const vips::VError& error) {
        return failedOutcome(vipsReason(error));
    } catch (const UnreadablePicture& error) {
        return failedOutcome(error.what());
    }
    work->write();
    outcome.ok = true;
    return outcome;
}

void checkJob(const PictureJob& job) {
    if (job.displayLongEdge <= 0 || job.thumbWidth <= 0 || job.thumbHeight <= 0) {
        throw std::invalid_argument("picture job for \"" + job.sourcePath +
                                    "\" has an empty display size or thumbnail box");
    }
}

class VipsPictureProcessor : public PictureProcessor {
public:
    explicit VipsPictureProcessor(int threads) : m_threads(threads) { startVips(); }

    std::vector<PictureOutcome>
    process(const std::vector<PictureJob>& jobs,
            const std::function<void(int done, int total)>& progress) override {
        std::for_each(jobs.begin(), jobs.end(), checkJob);
        std::vector<PictureOutcome> outcomes(jobs.size());
        runInParallel(
            jobs.size(), m_threads,
            [&](std::size_t index) { outcomes[index] = processPicture(jobs[index]); },
            // libvips keeps buffers for each thread that used it.
            [] { vips_thread_shutdown(); }, progress);
        return outcomes;
    }

    std::optional<std::pair<int, int>> pixelSize(const std::string& path) override {
        try {
            const VImage header = PictureBytes(path).header();
            return std::make_pair(header.width(), vips_image_get_page_height(header.get_image()));
        } catch (const vips::VError& error) {
            vipsReason(error);
        } catch (const UnreadablePicture&) {
        }
        return std::nullopt;
    }

private:
    int m_threads;
};

} // namespace

std::unique_ptr<PictureProcessor> makeVipsPictureProcessor(int threads) {
    return std::make_unique<VipsPictureProcessor>(threads);
}

} // namespace vistrel
