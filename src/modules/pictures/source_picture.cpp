#include "source_picture.h"

#include "picture_fit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace vistrel {

namespace {

using vips::VImage;

// The thumbnail's own fail_on does not reach a loader reading from memory; load options
// given as text do.
constexpr char kFailOnOption[] = "fail_on=error";

bool hasField(const VImage& image, const char* name) {
    return image.get_typeof(name) != 0;
}

std::string textField(const VImage& image, const char* name) {
    return hasField(image, name) ? image.get_string(name) : "";
}

// The libvips loaders of the kinds a gallery shows, by their class names.
bool isGalleryLoader(std::string_view loader) {
    for (const char* kind : {"Jpeg", "Png", "Nsgif", "Webp", "Heif"}) {
        if (loader == std::string("VipsForeignLoad") + kind + "Buffer") {
            return true;
        }
    }
    return false;
}

unsigned littleEndian(std::string_view bytes, std::size_t at, int size) {
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

} // namespace

SourcePicture::SourcePicture(const PictureFile& file) : m_bytes(file.readAll()) {
    const char* loader = vips_foreign_find_load_buffer(m_bytes.data(), m_bytes.size());
    vips_error_clear();
    m_bmp = loader != nullptr && std::string_view(loader) == "VipsForeignLoadMagickBuffer" &&
            m_bytes.starts_with("BM");
    if (loader == nullptr || !(m_bmp || isGalleryLoader(loader))) {
        throw UnreadablePicture("Not a JPEG, PNG, GIF, WebP, HEIF, AVIF or BMP picture");
    }
    m_blob.reset(vips_blob_new(nullptr, m_bytes.data(), m_bytes.size()));
}

std::optional<DecodeShape> SourcePicture::claimedShape(int displayLongEdge) const {
    if (!m_bmp) {
        return std::nullopt;
    }
    // File header of 14 bytes, then the bitmap header: its own size, then width and height,
    // 16 bits each in the oldest form, 32 in the others, a negative height meaning top down.
    constexpr std::size_t kInfo = 14;
    if (m_bytes.size() < kInfo + 12) {
        throw UnreadablePicture("The BMP header is cut short");
    }
    const unsigned infoSize = littleEndian(m_bytes, kInfo, 4);
    DecodeShape shape;
    shape.loader = "magickload_buffer";
    if (infoSize == 12) {
        shape.width = static_cast<int>(littleEndian(m_bytes, kInfo + 4, 2));
        shape.height = static_cast<int>(littleEndian(m_bytes, kInfo + 6, 2));
    } else {
        const auto width = static_cast<std::int32_t>(littleEndian(m_bytes, kInfo + 4, 4));
        const auto height = static_cast<std::int32_t>(littleEndian(m_bytes, kInfo + 8, 4));
        // Beyond any real picture; kept clear of overflow when negated or multiplied.
        const std::int32_t tallest = 1 << 30;
        shape.width = width;
        shape.height = height == INT32_MIN ? tallest : std::abs(height);
    }
    if (shape.width <= 0 || shape.height <= 0) {
        throw UnreadablePicture("The BMP header is damaged");
    }
    shape.displayLongEdge = displayLongEdge;
    shape.fileBytes = m_bytes.size();
    return shape;
}

void SourcePicture::readHeader() {
    m_header = VImage::new_from_buffer(m_bytes.data(), m_bytes.size(), "",
                                       VImage::option()
                                           ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                           ->set("fail_on", VIPS_FAIL_ON_ERROR));
}

std::optional<CopyKind> SourcePicture::animationKind() const {
    if (!hasField(m_header, "n-pages") || m_header.get_int("n-pages") <= 1) {
        return std::nullopt;
    }
    const std::string loader = textField(m_header, "vips-loader");
    if (loader.starts_with("gif")) {
        return CopyKind::Gif;
    }
    if (loader.starts_with("webp")) {
        return CopyKind::WebP;
    }
    return std::nullopt;
}

int SourcePicture::framesDecoded() const {
    return animationKind() ? m_header.get_int("n-pages") : 1;
}

DecodeShape SourcePicture::decodeShape(int displayLongEdge) const {
    DecodeShape shape;
    shape.loader = textField(m_header, "vips-loader");
    shape.width = m_header.width();
    shape.height = m_header.height();
    shape.frames = framesDecoded();
    shape.bands = m_header.bands();
    shape.sampleBytes = static_cast<int>(vips_format_sizeof(m_header.format()));
    shape.interlaced = hasField(m_header, "interlaced") && m_header.get_int("interlaced") != 0;
    shape.chromaSubsampling = textField(m_header, "jpeg-chroma-subsample");
    shape.compression = textField(m_header, "heif-compression");
    shape.displayLongEdge = displayLongEdge;
    shape.fileBytes = m_bytes.size();
    return shape;
}

VImage SourcePicture::fitted(int width, int height, bool allFrames) const {
    const std::string loader = textField(m_header, "vips-loader");
    // WebP and HEIF loaders shrink in ways of their own (libwebp to any scale, HEIF from
    // the picture's own small copy), which the thumbnail operation knows; animations need
    // its frame by frame shrinking too.
    if (allFrames || loader.starts_with("webp") || loader.starts_with("heif")) {
        return thumbnailed(width, height, allFrames);
    }
    const bool swapped = vips_image_get_orientation_swap(m_header.get_image()) != 0;
    const int boxWidth = swapped ? height : width;
    const int boxHeight = swapped ? width : height;
    const FitShrink shrink = fitShrink(m_header.width(), m_header.height(), boxWidth, boxHeight);
    const int shrinkOnLoad = loader.starts_with("jpeg")
                                 ? jpegShrinkOnLoad(std::min(shrink.horizontal, shrink.vertical))
                                 : 1;
    // Loaded anew rather than from the header: a loader gives its warnings when it ends,
    // and this one ends with the copies made from it.
    auto* loadOptions =
        VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_ERROR);
    if (shrinkOnLoad > 1) {
        loadOptions->set("shrink", shrinkOnLoad);
    }
    VImage image = VImage::new_from_buffer(m_bytes.data(), m_bytes.size(), "", loadOptions);
    // A picture without a profile is taken as sRGB (or grey) already; one with a profile is
    // shrunk in its own colours and turned into sRGB once small.
    const bool profiled = hasField(image, "icc-profile-data");
    if (!profiled) {
        image = image.colourspace(image.bands() < 3 ? VIPS_INTERPRETATION_B_W
                                                    : VIPS_INTERPRETATION_sRGB);
    }
    image = shrunkToFit(image, boxWidth, boxHeight, VIPS_KERNEL_LANCZOS3);
    if (profiled) {
        image = image.icc_transform("srgb", VImage::option()->set("embedded", true));
    }
    if (vips_image_get_orientation(image.get_image()) == 1) {
        return image;
    }
    // Turning reads the lines in another order than the loader gives them: the small copy
    // is held in memory first.
    return image.copy_memory().autorot();
}

VImage SourcePicture::thumbnailed(int width, int height, bool allFrames) const {
    const std::string loadOptions = std::string(allFrames ? "n=-1," : "") + kFailOnOption;
    auto* options = VImage::option()
                        ->set("height", height)
                        ->set("size", VIPS_SIZE_DOWN)
                        ->set("option_string", loadOptions.c_str());
    if (hasField(m_header, "icc-profile-data")) {
        options->set("export_profile", "srgb");
    }
    return VImage::thumbnail_buffer(m_blob.get(), width, options);
}

} // namespace vistrel
