#include "encoded_copy.h"

#include "common/file_operations.h"
#include "common/run_error.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <unistd.h>
#include <vector>

namespace vistrel {

namespace {

using vips::VImage;

// WebP at 80 and AVIF at 55, the common web qualities beside the JPEGs' 82: of a 1600 pixel
// camera-like picture the WebP is about a tenth smaller, the AVIF a third of the size. Effort 2 of
// 9 makes an AVIF in a tenth of the default's time, and no larger (bench/display_format_cost).
constexpr int kWebpQuality = 80;
constexpr int kAvifQuality = 55;
constexpr int kAvifEffort = 2;

void releaseBlob(VipsBlob* blob) {
    vips_area_unref(VIPS_AREA(blob));
}

bool hasField(const VImage& image, const char* name) {
    return image.get_typeof(name) != 0;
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

} // namespace

const char* extensionOf(CopyKind kind) {
    switch (kind) {
    case CopyKind::Png:
        return ".png";
    case CopyKind::Gif:
        return ".gif";
    case CopyKind::WebP:
        return ".webp";
    case CopyKind::Avif:
        return ".avif";
    case CopyKind::Jpeg:
        break;
    }
    return ".jpg";
}

EncodedCopy::EncodedCopy(const VImage& image, CopyKind kind) {
    bool keepsExif = false;
    VImage clean = withoutPrivateData(image, keepsExif);
    auto* options = VImage::option()->set("strip", !keepsExif);
    if (kind == CopyKind::Jpeg) {
        if (clean.has_alpha()) {
            clean = clean.flatten(VImage::option()->set("background", std::vector<double>{255}));
        }
        options->set("Q", 82)->set("optimize_coding", true);
    } else if (kind == CopyKind::WebP) {
        options->set("Q", kWebpQuality);
    } else if (kind == CopyKind::Avif) {
        // The buffer saver knows AVIF only by its compression, not by a suffix. Eight bits,
        // which every AVIF decoder takes, rather than libvips' twelve.
        options->set("Q", kAvifQuality)
            ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_AV1)
            ->set("bitdepth", 8)
            ->set("effort", kAvifEffort);
        VipsBlob* blob = clean.heifsave_buffer(options);
        const std::unique_ptr<VipsBlob, decltype(&releaseBlob)> held(blob, releaseBlob);
        std::size_t length = 0;
        const void* bytes = vips_blob_get(blob, &length);
        m_data.reset(g_memdup2(bytes, length));
        m_size = length;
        return;
    }
    void* data = nullptr;
    clean.write_to_buffer(extensionOf(kind), &data, &m_size, options);
    m_data.reset(data);
}

void EncodedCopy::writeTo(const std::string& path) const {
    const int fd = createNewFile(path);
    const auto* bytes = static_cast<const char*>(m_data.get());
    std::size_t done = 0;
    int errorNumber = 0;
    while (done < m_size && errorNumber == 0) {
        const ssize_t put = ::write(fd, bytes + done, m_size - done);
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

} // namespace vistrel
