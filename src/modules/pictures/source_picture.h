#pragma once

#include "decode_cost.h"
#include "encoded_copy.h"
#include "picture_file.h"

#include <memory>
#include <optional>
#include <string>
#include <vips/vips8>

namespace vistrel {

// A source picture's bytes, read whole, and its header. libvips gets the bytes rather than
// the file name: it would read a "[...]" at the end of a name as load options, and some
// loaders, BMP's among them, take no stream. Damage and truncation fail the picture (a
// vips::VError) rather than leave it with a grey rest; lesser complaints are only warnings.
class SourcePicture {
public:
    // Reads the file and tells its kind by its first bytes. Only the kinds a gallery shows
    // are let through to libvips (JPEG, PNG, GIF, WebP, HEIF, AVIF and, through ImageMagick,
    // BMP): ImageMagick would read many more, some of them by running other programs.
    // Throws UnreadablePicture for any other.
    explicit SourcePicture(const PictureFile& file);

    // What a BMP's own header claims, read here: ImageMagick reads a BMP whole even for its
    // header. Empty for the other kinds, whose headers libvips reads without decoding.
    std::optional<DecodeShape> claimedShape(int displayLongEdge) const;

    // Reads the first frame's header; nothing is decoded yet but a BMP.
    void readHeader();
    const vips::VImage& header() const { return m_header; }

    // The kind of copy an animation stays (an animated GIF or WebP), or none for a still.
    std::optional<CopyKind> animationKind() const;
    // The frames decoded: all of an animation, else the first only.
    int framesDecoded() const;
    // What the header says about the memory that decoding takes.
    DecodeShape decodeShape(int displayLongEdge) const;

    // Decoded, shrunk to fit width x height with Lanczos3, turned upright, in sRGB: all
    // frames or the first. A JPEG is shrunk while decoding where that leaves a factor of 2
    // to Lanczos3, so that it skips most of its pixels. A picture without a profile is taken
    // as sRGB already: a colour transform of it would cost more than the shrinking and
    // change nothing. Lazy: the pixels are made when they are asked for.
    vips::VImage fitted(int width, int height, bool allFrames) const;

private:
    // The same through libvips' thumbnail operation, for the kinds whose loaders shrink in
    // ways only it knows, and for animations.
    vips::VImage thumbnailed(int width, int height, bool allFrames) const;

    struct BlobRelease {
        void operator()(VipsBlob* blob) const { vips_area_unref(VIPS_AREA(blob)); }
    };

    std::string m_bytes;
    std::unique_ptr<VipsBlob, BlobRelease> m_blob;
    bool m_bmp = false;
    vips::VImage m_header;
};

} // namespace vistrel
