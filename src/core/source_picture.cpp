/*
 * Reads a whole picture file into memory once and answers everything later from those bytes. The
 * constructor keeps the bytes, a libvips blob over them, and a header image opened for sequential
 * access that stops on errors. animationKind, framesDecoded and decodeShape read only that
 * header's fields. fitted builds each resized image anew from the blob, so the header image is
 * never decoded for output.
 */
#include "source_picture.h"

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

} // namespace

SourcePicture::SourcePicture(const PictureFile& file) : m_bytes(file.readAll()) {
    // The blob is given no free function, so the bytes stay owned by m_bytes, which the
    // initializer list has already filled.
    m_blob.reset(vips_blob_new(nullptr, m_bytes.data(), m_bytes.size()));
    m_header = VImage::new_from_buffer(m_bytes.data(), m_bytes.size(), "",
                                       VImage::option()
                                           ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                           ->set("fail_on", VIPS_FAIL_ON_ERROR));
}

std::optional<CopyKind> SourcePicture::animationKind() const {
    // A missing n-pages field and a single page both count as a still picture.
    if (!hasField(m_header, "n-pages") || m_header.get_int("n-pages") <= 1) {
        return std::nullopt;
    }
    const std::string loader = textField(m_header, "vips-loader");
    // Matched by prefix, so any loader name beginning "gif" counts. A multi-page picture from any
    // other loader is treated as still.
    if (loader.starts_with("gif")) {
        return CopyKind::Gif;
    }
    if (loader.starts_with("webp")) {
        return CopyKind::WebP;
    }
    return std::nullopt;
}

int SourcePicture::framesDecoded() const {
    // Only an animation the program copies as GIF or WebP counts every page; any other picture
    // counts as one frame.
    return animationKind() ? m_header.get_int("n-pages") : 1;
}

DecodeShape SourcePicture::decodeShape(int displayLongEdge) const {
    DecodeShape shape;
    shape.loader = textField(m_header, "vips-loader");
    shape.width = m_header.width();
    shape.height = m_header.height();
    shape.frames = framesDecoded();
    shape.bands = m_header.bands();
    // Bytes per sample of the header's band format, for example 1 for 8-bit and 2 for 16-bit
    // samples.
    shape.sampleBytes = static_cast<int>(vips_format_sizeof(m_header.format()));
    shape.interlaced = hasField(m_header, "interlaced") && m_header.get_int("interlaced") != 0;
    shape.chromaSubsampling = textField(m_header, "jpeg-chroma-subsample");
    shape.compression = textField(m_header, "heif-compression");
    shape.displayLongEdge = displayLongEdge;
    shape.fileBytes = m_bytes.size();
    return shape;
}

VImage SourcePicture::fitted(int width, int height, bool allFrames) const {
    // For an animation the text is "n=-1,fail_on=error", which asks the loader for every page;
    // otherwise it is just the fail_on option.
    const std::string loadOptions = std::string(allFrames ? "n=-1," : "") + kFailOnOption;
    // The width is passed to thumbnail_buffer itself and the height here bound the result, and
    // VIPS_SIZE_DOWN keeps a smaller picture at its own size instead of enlarging it.
    auto* options = VImage::option()
                        ->set("height", height)
                        ->set("size", VIPS_SIZE_DOWN)
                        ->set("option_string", loadOptions.c_str());
    // Conversion to sRGB is asked for only when the picture carries an embedded ICC profile.
    if (hasField(m_header, "icc-profile-data")) {
        options->set("export_profile", "srgb");
    }
    return VImage::thumbnail_buffer(m_blob.get(), width, options);
}

} // namespace vistrel
