#include "decode_cost.h"

#include <algorithm>

namespace vistrel {

namespace {

// The copies themselves, held in memory until they are written, and libvips' buffers.
constexpr double kFixedBytes = 32e6;
// What the HEIF decoder takes whatever the picture's size.
constexpr double kHeifFixedBytes = 20e6;

bool loadedBy(const DecodeShape& shape, const char* loader) {
    return shape.loader.starts_with(loader);
}

// Bytes a pixel of a still picture takes while it is decoded, beyond its file.
double stillBytesPerPixel(const DecodeShape& shape) {
    const bool alpha = shape.bands == 2 || shape.bands == 4;
    if (loadedBy(shape, "jpegload")) {
        if (!shape.interlaced) {
            return 0.5;
        }
        // Every coefficient of every scan, two bytes each, is kept until the last scan.
        return shape.chromaSubsampling == "4:2:0" ? 3.0 : 2.0 * shape.bands;
    }
    if (loadedBy(shape, "pngload")) {
        if (shape.interlaced) {
            return 1.5 * shape.bands * shape.sampleBytes;
        }
        // Transparency is premultiplied in floating point before shrinking.
        return alpha ? 4.0 : 1.0;
    }
    if (loadedBy(shape, "webpload")) {
        return 0.5;
    }
    if (loadedBy(shape, "gifload")) {
        return 7.5;
    }
    if (loadedBy(shape, "heifload")) {
        return shape.compression == "av1" ? 6.0 : 5.5;
    }
    if (loadedBy(shape, "magickload")) {
        // ImageMagick's own copy at 16 bits a sample, then libvips' one.
        return 18.0;
    }
    return 8.0;
}

} // namespace

std::uint64_t decodeCost(const DecodeShape& shape) {
    const double framePixels = static_cast<double>(shape.width) * shape.height;
    double pixelBytes = framePixels * stillBytesPerPixel(shape);
    if (shape.frames > 1) {
        // An animation is decoded frame after frame at the size of the copy; a WebP holds
        // all its frames, a GIF one frame at full size and what its encoder gathers.
        const double longSide = std::max({1, shape.width, shape.height});
        const double scale = std::min(1.0, shape.displayLongEdge / longSide);
        const double fittedPixels = framePixels * scale * scale * shape.frames;
        pixelBytes = loadedBy(shape, "webpload") ? fittedPixels * 6.0
                                                 : fittedPixels * 3.0 + framePixels * 8.0;
    }
    const double fixedBytes = kFixedBytes + (loadedBy(shape, "heifload") ? kHeifFixedBytes : 0.0);
    const double total = fixedBytes + pixelBytes + static_cast<double>(shape.fileBytes);
    // Beyond any real budget; kept clear of the integer's limit.
    return static_cast<std::uint64_t>(std::min(total, 1e18));
}

} // namespace vistrel
